// The timeline: wave tables, which position runs what, where the loop goes on, and the idle positions.
#include <gtest/gtest.h>

#include "demo/demo3.h"
#include "demo/timeline.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

TEST(WaveTables, CheckValues) {
  WaveTables t;
  build_wave_tables(t);
  struct Entry {
    const WaveTable& table;
    int index;
    int value;
  };
  const Entry entries[] = {
      // Extremes one short where the extended-precision evaluation falls below a whole unit.
      {t.wave_sin66, 192, -65}, {t.wave_cos120, 128, -119}, {t.wave_sin30, 96, -29}, {t.wave_sin30, 160, 29},
      {t.wave_sin30, 224, -29}, {t.wave_sin66, 64, 66}, {t.wave_cos120, 0, 120}, {t.wave_sin30, 32, 30},
      // Zero crossings.
      {t.wave_sin66, 128, 0}, {t.wave_cos120, 64, 0}, {t.wave_cos120, 192, 0}, {t.wave_sin30, 64, 0},
      {t.wave_sin30, 128, 0}, {t.wave_sin30, 192, 0},
      // Further values.
      {t.wave_sin66, 1, 1}, {t.wave_sin66, 32, 46}, {t.wave_cos120, 1, 119}, {t.wave_cos120, 32, 84},
      {t.wave_sin30, 1, 1}, {t.wave_sin30, 16, 21}};
  for (const auto& e : entries) EXPECT_EQ(e.table[e.index], e.value) << "index " << e.index;
}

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
  std::unique_ptr<Demo> demo = fake.make_demo();
};

TEST_F(Timeline, IdlePositionsPresentNothingAndOnlyPoll) {
  // 26..28 and positions above 29 do nothing; the last frame stays on screen.
  fake.statuses = {{26, 0, 0}, {27, 0, 0}, {28, 0, 0}, {30, 0, 0}, {200, 0, 0}, {29, 0, 0}};
  run_timeline(*demo);
  EXPECT_EQ(fake.presents, 0);
  EXPECT_EQ(fake.events, (std::vector<std::string>{"poll 26 0 0", "poll 27 0 0", "poll 28 0 0", "poll 30 0 0",
                                                    "poll 200 0 0", "poll 29 0 0", "poll 29 0 0"}));
  EXPECT_EQ(demo->end_flag, 1);
}

TEST_F(Timeline, Position29PollsOnceMoreThenEnds) {
  fake.statuses = {{29, 0, 0}, {29, 0, 1}};
  run_timeline(*demo);
  EXPECT_EQ(fake.polls, 2);
  EXPECT_EQ(demo->music.row, 1u);
}

TEST_F(Timeline, KeyTestComesBeforeTheScene) {
  fake.statuses = {{26, 0, 0}};
  fake.key_after_polls = 3;
  run_timeline(*demo);
  EXPECT_EQ(fake.polls, 3);
  EXPECT_EQ(fake.events.back(), "key");
  EXPECT_EQ(demo->end_flag, 0);
}

TEST_F(Timeline, SceneTableFollowsThePosition) {
  // Position 29 as a scene: one more poll, end_flag set, and the loop goes on at its key test.
  fake.statuses = {{29, 0, 5}};
  EXPECT_EQ(run_scene(*demo, 29), LoopEntry::key_test);
  EXPECT_EQ(demo->end_flag, 1);
  for (std::uint32_t idle : {26u, 27u, 28u}) {
    EXPECT_EQ(run_scene(*demo, idle), LoopEntry::poll);
  }
  EXPECT_EQ(fake.presents, 0);
}

}  // namespace
}  // namespace demo3
