// The timeline: wave tables, which position runs what, where the loop goes on, and the idle positions.
#include <gtest/gtest.h>

#include "demo/demo3.h"
#include "demo/timeline.h"
#include "effects/credits_scene.h"
#include "effects/picture_sequence_scene.h"
#include "effects/plasma_scene.h"
#include "effects/starfield.h"
#include "effects/starfield_scene.h"
#include "effects/water_scene.h"
#include "effects/wave_tables.h"
#include "image/font_strip.h"
#include "support/fake_platform.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

TEST(WaveTables, CheckValues) {
  WaveTables t;
  build_wave_tables(t);
  struct Entry {
    // Refers to a table inside t instead of copying it, so t has to outlive the entries.
    const WaveTable& table;
    int index;
    int value;
  };
  const Entry entries[] = {
      // Extremes one short where the extended-precision evaluation falls below a whole unit.
      {t.wave_sin66, 192, -65},
      {t.wave_cos120, 128, -119},
      {t.wave_sin30, 96, -29},
      {t.wave_sin30, 160, 29},
      {t.wave_sin30, 224, -29},
      {t.wave_sin66, 64, 66},
      {t.wave_cos120, 0, 120},
      {t.wave_sin30, 32, 30},
      // Zero crossings.
      {t.wave_sin66, 128, 0},
      {t.wave_cos120, 64, 0},
      {t.wave_cos120, 192, 0},
      {t.wave_sin30, 64, 0},
      {t.wave_sin30, 128, 0},
      {t.wave_sin30, 192, 0},
      // Further values.
      {t.wave_sin66, 1, 1},
      {t.wave_sin66, 32, 46},
      {t.wave_cos120, 1, 119},
      {t.wave_cos120, 32, 84},
      {t.wave_sin30, 1, 1},
      {t.wave_sin30, 16, 21}};
  for (const auto& e : entries) EXPECT_EQ(e.table[e.index], e.value) << "index " << e.index;
}

// The bounds are not symmetric: the tables reach 66, 120 and 30 but only -65, -119 and -29.
// Rounding to the nearest unit would give -66, -120 and -30 and fail here.
TEST(WaveTables, Ranges) {
  WaveTables t;
  build_wave_tables(t);
  for (int i = 0; i < 256; ++i) {
    EXPECT_GE(t.wave_sin66[i], -65);
    EXPECT_LE(t.wave_sin66[i], 66);
    EXPECT_GE(t.wave_cos120[i], -119);
    EXPECT_LE(t.wave_cos120[i], 120);
    EXPECT_GE(t.wave_sin30[i], -29);
    EXPECT_LE(t.wave_sin30[i], 30);
  }
}

class Timeline : public ::testing::Test {
 protected:
  FakePlatform fake;
  // Declared after fake because make_demo() is called on it; members are destroyed in reverse
  // order, so the demo goes first.
  std::unique_ptr<Demo> demo = fake.make_demo();
};

TEST_F(Timeline, IdlePositionsPresentNothingAndOnlyPoll) {
  // 26..28 and positions above 29 do nothing; the last frame stays on screen.
  fake.statuses = {{26, 0, 0}, {27, 0, 0}, {28, 0, 0}, {30, 0, 0}, {200, 0, 0}, {29, 0, 0}};
  // The loop takes one status per poll. Position 29 then polls once itself, and with the list used
  // up the fake repeats its last status, so six statuses give seven polls.
  run_timeline(*demo);
  EXPECT_EQ(fake.presents, 0);
  EXPECT_EQ(fake.events, (std::vector<std::string>{"poll 26 0 0", "poll 27 0 0", "poll 28 0 0", "poll 30 0 0",
                                                   "poll 200 0 0", "poll 29 0 0", "poll 29 0 0"}));
  EXPECT_EQ(demo->show.end_flag, 1);
}

TEST_F(Timeline, Position29PollsOnceMoreThenEnds) {
  // The loop reads the first status and the scene's own poll the second. Row 1 and a count of 2
  // show that the loop does not poll again.
  fake.statuses = {{29, 0, 0}, {29, 0, 1}};
  run_timeline(*demo);
  EXPECT_EQ(fake.polls, 2);
  EXPECT_EQ(demo->music.status().row, 1u);
}

TEST_F(Timeline, KeyTestComesBeforeTheScene) {
  fake.statuses = {{26, 0, 0}};
  // The single idle status repeats, so only the key can end this run; position 29 is not reached
  // and end_flag stays 0.
  fake.key_after_polls = 3;
  run_timeline(*demo);
  EXPECT_EQ(fake.polls, 3);
  EXPECT_EQ(fake.events.back(), "key");
  EXPECT_EQ(demo->show.end_flag, 0);
}

TEST_F(Timeline, OwnPollOfEightTakesThePlaceOfTheLoopsNext) {
  // The water frame of position 8, its own poll finding 29, and at once the scene of 29.
  fake.statuses = {{8, 8, 0}, {29, 29, 0}};
  // A loop that polled again after position 8 would add a fifth event, another "poll 29 29 0"
  // ahead of the one the scene of 29 makes.
  run_timeline(*demo);
  ASSERT_EQ(fake.events.size(), 4U);
  EXPECT_EQ(fake.events[0], "poll 8 8 0");
  EXPECT_EQ(fake.events[1].rfind("present ", 0), 0U);
  EXPECT_EQ(fake.events[2], "poll 29 29 0");
  EXPECT_EQ(fake.events[3], "poll 29 29 0");
}

// Every position 0..29 runs the scene of its row in the table, and the loop goes on where it says.
class SceneTable : public ::testing::Test {
 protected:
  // A show with its pictures and font, and the picture state that lets a scene of 20..25 act.
  static std::unique_ptr<Demo> prepared(FakePlatform& fake, std::uint32_t position) {
    Frame picture{};
    picture[1234] = 77;
    Palette palette{};
    palette.fill(20);
    for (const char* name : {"TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX", "FONTMAP.PCX"}) {
      fake.files[name] = testing::pcx_file(picture, palette);
    }
    auto demo = fake.make_demo();
    Show& show = demo->show;
    build_font_strip(fake, show.doublebuffer, show.fontmap);
    build_wave_tables(show.waves);
    place_stars(show.stars, show.random);
    using enum PictureState;
    // Indexed by position - 20, so 23 takes entry 3, third_again_due. The range test below keeps
    // other positions from indexing outside the array.
    constexpr PictureState kActing[] = {first_due,       second_due, third_due,
                                        third_again_due, second_due, third_due};
    if (position >= 20 && position <= 25) show.picture_state = kActing[position - 20];
    fake.statuses = {{position, 0, 40, 0, 0}};
    return demo;
  }
};

TEST_F(SceneTable, EveryPositionRunsItsScene) {
  struct Row {
    std::uint32_t first;
    std::uint32_t last;
    Scene scene;  // nullptr: nothing but what the row says
    LoopEntry continues_at;
  };
  const Row rows[] = {
      {0, 2, plasma_scene, LoopEntry::poll},      {3, 7, water_scene, LoopEntry::poll},
      {8, 9, water_scene, LoopEntry::key_test},   {10, 11, water_scene, LoopEntry::poll},
      {12, 19, starfield_scene, LoopEntry::poll}, {20, 24, picture_sequence_scene, LoopEntry::poll},
      {25, 25, credits_scene, LoopEntry::poll},   {26, 28, nullptr, LoopEntry::poll},
      {29, 29, nullptr, LoopEntry::key_test},
  };
  // Each row must start where the one before ended, so a gap or overlap in the table fails; the
  // final 30 proves that 29 was covered.
  std::uint32_t next = 0;
  for (const Row& row : rows) {
    ASSERT_EQ(row.first, next);
    next = row.last + 1;
    for (std::uint32_t position = row.first; position <= row.last; ++position) {
      SCOPED_TRACE(position);
      const PlayStatus status{position, 0, 40, 0, 0};
      FakePlatform through_table;
      auto demo = prepared(through_table, position);
      EXPECT_EQ(run_scene(demo->stage, demo->show, status), row.continues_at);

      if (row.scene != nullptr) {
        // The direct call gets its own fake and show, since the first run has already changed
        // picture state and other show data.
        FakePlatform direct;
        auto twin = prepared(direct, position);
        EXPECT_EQ(row.scene(twin->stage, twin->show, status), row.continues_at);
        EXPECT_EQ(through_table.events, direct.events);
        // Two runs that both did nothing would also compare equal, so the log must hold something.
        EXPECT_FALSE(through_table.events.empty());
      } else if (position == 29) {
        EXPECT_EQ(through_table.events, std::vector<std::string>{"poll 29 0 40"});
        EXPECT_EQ(demo->show.end_flag, 1);
      } else {
        EXPECT_TRUE(through_table.events.empty());
      }
    }
  }
  EXPECT_EQ(next, 30U);
}

}  // namespace
}  // namespace demo3
