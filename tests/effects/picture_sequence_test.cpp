// The picture sequence of positions 20 to 24: which picture each position shows for which
// picture_state, the fade-ins and the fade to black, and the overlay at position 23.
#include "effects/picture_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/entry.h"
#include "demo/timeline.h"
#include "effects/starfield.h"
#include "image/credits.h"
#include "support/fake_platform.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

std::string crc(const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); }

class PictureSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.keep_frames = true;
    for (int n = 1; n <= 3; ++n) {
      pictures[n].fill(static_cast<std::uint8_t>(n));
      pictures[n][n * 1000] = 200;  // not all one run
      palettes[n].fill(static_cast<std::uint8_t>(10 * n));
      platform.files["TEDDY" + std::to_string(n) + ".PCX"] = testing::pcx_file(pictures[n], palettes[n]);
    }
  }

  void run(std::uint32_t position) {
    demo->music.position = position;
    picture_sequence_scene(*demo);
  }

  // The events of showing picture n: black at once, then 63 fade steps each presenting it.
  std::vector<std::string> picture_fade_in(int n) const {
    std::vector<std::string> events;
    Palette step{};
    for (int i = 0; i < 63; ++i) {
      for (auto& component : step) component = static_cast<std::uint8_t>(std::min<int>(i + 1, 10 * n));
      events.push_back("setpal " + crc(step));
      events.push_back("present " + crc(pictures[n]));
    }
    return events;
  }

  std::array<Frame, 4> pictures{};
  std::array<Palette, 4> palettes{};
  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
};

TEST_F(PictureSequence, EachPositionShowsItsPictureOnceWhenTheStateIsDue) {
  struct Case {
    std::uint32_t position;
    std::int32_t state;
    int picture;
  };
  for (const Case& c : {Case{20, 0, 1}, Case{21, 1, 2}, Case{22, 2, 3}}) {
    SCOPED_TRACE(c.position);
    platform.events.clear();
    demo->picture_state = c.state;
    demo->row_flags.fill(1);
    run(c.position);

    std::vector<std::string> expected{"setpal " + crc(demo->black_pal)};
    auto fade = picture_fade_in(c.picture);
    expected.insert(expected.end(), fade.begin(), fade.end());
    EXPECT_EQ(platform.events, expected);
    EXPECT_EQ(demo->picture_state, c.state + 1);
    EXPECT_EQ(demo->ramp_pal, palettes[c.picture]);
    EXPECT_EQ(demo->row_flags, decltype(demo->row_flags){});

    // The next poll of the same position finds the state moved on.
    platform.events.clear();
    run(c.position);
    EXPECT_TRUE(platform.events.empty());
  }
}

TEST_F(PictureSequence, PositionEnteredWithAnotherStateDoesNothing) {
  struct Case {
    std::uint32_t position;
    std::int32_t state;
  };
  for (const Case& c : {Case{20, 1}, Case{20, 3}, Case{21, 0}, Case{21, 2}, Case{22, 1}, Case{22, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.position << " with " << c.state);
    demo->picture_state = c.state;
    run(c.position);
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(demo->picture_state, c.state);
  }
}

TEST_F(PictureSequence, TwentyThreeGoesBlackFadesTheThirdPictureInAgainThenAddsTheOverlay) {
  demo->doublebuffer.fill(99);  // what was on screen before
  demo->assembly = {.pixels = {200}, .save = {0}, .x = 17, .y = 100, .width = 1, .height = 1};
  demo->pitihan = {.pixels = {7}, .save = {0}, .x = 2, .y = 2, .width = 1, .height = 1};
  demo->picture_state = 3;
  run(23);

  Frame before;
  before.fill(99);
  Frame overlaid = pictures[3];
  overlaid[17 + 100 * 320] = 228;  // half of 200 as a signed byte
  overlaid[2 + 2 * 320] = 3;
  std::vector<std::string> expected{"setpal " + crc(demo->black_pal), "present " + crc(before)};
  auto fade = picture_fade_in(3);
  expected.insert(expected.end(), fade.begin(), fade.end());
  expected.push_back("present " + crc(overlaid));
  EXPECT_EQ(platform.events, expected);
  EXPECT_EQ(demo->picture_state, 1);
  EXPECT_EQ(demo->row_flags, decltype(demo->row_flags){});

  // Later frames draw the overlay again, which leaves the picture as it was.
  platform.events.clear();
  run(23);
  EXPECT_EQ(platform.events, std::vector<std::string>{"present " + crc(overlaid)});
}

TEST_F(PictureSequence, TwentyFourFadesToBlackOnlyAfterTwentyThreeButAlwaysLeavesStateTwo) {
  for (std::int32_t state : {1, 3, 2, 0}) {
    SCOPED_TRACE(state);
    platform.events.clear();
    demo->ramp_pal.fill(63);
    demo->picture_state = state;
    run(24);
    EXPECT_EQ(demo->picture_state, 2);
    if (state != 1) {
      EXPECT_TRUE(platform.events.empty());
      continue;
    }
    ASSERT_EQ(platform.events.size(), 2U * 63);
    Palette step{};
    for (int i = 0; i < 63; ++i) {
      step.fill(static_cast<std::uint8_t>(62 - i));
      EXPECT_EQ(platform.events[2 * i], "waitsync");
      EXPECT_EQ(platform.events[2 * i + 1], "setpal " + crc(step));
    }
  }
}

TEST_F(PictureSequence, MissingPictureEndsTheShow) {
  platform.files.erase("TEDDY2.PCX");
  demo->picture_state = 1;
  demo->music.position = 21;
  try {
    picture_sequence_scene(*demo);
    FAIL() << "the show went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(platform.console, "O-ou: Tiedostoa ei l\x94ydy!\n");
}

TEST_F(PictureSequence, StateRunsThroughPositionsThirteenToTwentyFiveInOrder) {
  Frame font_picture{};
  platform.files["FONTMAP.PCX"] = testing::pcx_file(font_picture, palettes[1], 12);
  build_font_strip(*demo);
  place_stars(demo->stars, demo->random);

  struct Step {
    std::uint32_t position;
    std::int32_t state_after;
    int presents;
    int waitsyncs;
  };
  const Step steps[] = {
      {13, 0, 65, 0}, {20, 1, 63, 0}, {20, 1, 0, 0},  {21, 2, 63, 0}, {21, 2, 0, 0},
      {22, 3, 63, 0}, {22, 3, 0, 0},  {23, 1, 65, 0}, {23, 1, 1, 0},  {24, 2, 0, 63},
      {24, 2, 0, 0},  {25, 0, 65, 0}, {25, 0, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    int presents_before = platform.presents;
    auto events_before = platform.events.size();
    demo->music.position = step.position;
    demo->music.row = 16;
    run_scene(*demo, step.position);
    EXPECT_EQ(demo->picture_state, step.state_after);
    EXPECT_EQ(platform.presents - presents_before, step.presents);
    EXPECT_EQ(std::count(platform.events.begin() + static_cast<std::ptrdiff_t>(events_before),
                         platform.events.end(), "waitsync"),
              step.waitsyncs);
  }
}

}  // namespace
}  // namespace demo3
