// The starfield of positions 12 to 19: projection, erase-before-draw order, respawn, speed by
// position, the earth picture's grey flash with its row triggers, and the logo added at 18 and 19.
#include "effects/starfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "demo/demo3.h"
#include "demo/random.h"
#include "effects/starfield_scene.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

// Index of a pixel in a frame stored row by row, so (160,100), the centre the stars are projected
// around, is 32160.
constexpr int at(int x, int y) { return y * kScreenWidth + x; }

class Starfield : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.keep_frames = true;
    // Far left of the axis and near: invisible for every step the tests use.
    for (Star& star : show.stars) star = {-160, -100, 150};
    show.grey_pal.fill(15);
    // Marks the earth fade as done, so that a pass at position 13 presents a single frame. Tests
    // of the flash set it back to 0.
    show.earth_fade_done = 1;
  }

  void run(std::uint32_t position, std::uint32_t row = 0) {
    EXPECT_EQ(starfield_scene(demo->stage, show, PlayStatus{position, 0, row, 0, 0}), LoopEntry::poll);
  }

  // Needs at least one earlier run, since back() on an empty list is undefined.
  const Frame& shown() const { return platform.presented.back(); }

  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
  Show& show = demo->show;
};

struct ProjectionCase {
  Star star;
  int column;  // -1: not visible
  int row;
};

TEST_F(Starfield, ProjectsWithTruncatingDivisionAndKeepsColumnAndRowZeroFree) {
  // The column is 160 + x * 256 / z and the row 100 + y * 256 / z. x -1 at depth 300 gives -256 /
  // 300, cut to 0 and so column 160, where rounding down would give 159. x -160 lands on column 0
  // at depth 256 and counts as not visible, but at 257 it gives -159 and column 1.
  const ProjectionCase cases[] = {
      {{0, 0, 256}, 160, 100},  {{10, 5, 128}, 180, 110},   {{-1, 0, 300}, 160, 100},
      {{0, -1, 300}, 160, 100}, {{159, 99, 256}, 319, 199}, {{-159, -99, 256}, 1, 1},
      {{-160, 0, 256}, -1, -1}, {{-160, 0, 1}, -1, -1},     {{0, -100, 256}, -1, -1},
      {{-160, 0, 257}, 1, 100}, {{100, 0, 128}, -1, -1},    {{0, -100, 257}, 160, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.star.x << "," << c.star.y << "," << c.star.z);
    show.doublebuffer.fill(0);
    show.stars[0] = c.star;
    // At position 12 the row is the step, so row 0 draws the star at exactly the depth of the
    // case.
    run(12, 0);
    // Stars are drawn with colour 15 and the others are out of view, so the count is at most 1.
    auto lit = std::count(shown().begin(), shown().end(), 15);
    if (c.column < 0) {
      EXPECT_EQ(lit, 0);
    } else {
      EXPECT_EQ(lit, 1);
      EXPECT_EQ(shown()[at(c.column, c.row)], 15);
    }
  }
}

TEST_F(Starfield, FirstPassAtTwelveWritesZeroOverThePreviousPicture) {
  show.doublebuffer.fill(7);
  show.stars[0] = {10, 10, 256};
  // Row 128 is a step of 128, which halves the depth from 256 and doubles the distance from the
  // centre: offset 10 becomes 20 on both axes.
  run(12, 128);

  Frame expected;
  expected.fill(7);
  expected[at(170, 110)] = 0;  // where the star stood, though it was never drawn there
  expected[at(180, 120)] = 15;  // z 128
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(platform.presents, 1);
}

TEST_F(Starfield, RowZeroAtTwelveLeavesEveryStarInPlace) {
  place_stars(show.stars, show.random);
  const Stars before = show.stars;
  run(12, 0);
  run(12, 0);
  // With a step of 0 each pass erases and redraws the stars at the same places, so both pictures
  // have to agree.
  EXPECT_EQ(platform.presented[0], platform.presented[1]);
  // Guards against a comparison of two nearly empty pictures.
  EXPECT_GT(std::count(shown().begin(), shown().end(), 15), 100);
  for (int i = 0; i < kStarCount; ++i) {
    EXPECT_EQ(show.stars[i].z, before[i].z) << i;
    EXPECT_EQ(show.stars[i].x, before[i].x) << i;
  }
}

TEST_F(Starfield, LaterStarErasesAnEarlierStarsPixelInTheSamePass) {
  for (std::uint32_t position : {12U, 14U}) {
    SCOPED_TRACE(position);
    show.doublebuffer.fill(0);
    // The offset is 32 * 256 / 65 = 126 before the move and 32 * 256 / 64 = 128 after it.
    show.stars[0] = {32, 0, 65};  // moves from column 286 to 288
    // Its offset is 1 * 256 / 2 = 128 before the move and 256 after it, which is column 416 and
    // off the screen.
    show.stars[1] = {1, 0, 2};  // stood at column 288, moves out of view
    // Both positions step by 1 here: 12 takes it from the row, 14 has a fixed step.
    run(position, 1);
    EXPECT_EQ(show.stars[0].z, 64);
    // Each star is erased, moved and drawn before the next one is handled, so star 1 wipes the
    // pixel star 0 has just drawn. Erasing all the stars first and drawing them afterwards would
    // leave it lit.
    EXPECT_EQ(shown()[at(288, 100)], 0);
    EXPECT_EQ(std::count(shown().begin(), shown().end(), 15), 0);
  }
}

TEST_F(Starfield, StarsCoverOnlyEmptyPixelsFromThirteenOn) {
  for (std::uint32_t position = 12; position <= 19; ++position) {
    SCOPED_TRACE(position);
    show.doublebuffer.fill(9);
    // From position 13 on a star is erased with the earth pixel. Were that 0, the star would empty
    // its own place and then be allowed to draw there.
    show.earth_image.fill(9);
    // A star on the axis stays at the centre at any depth, so the different steps of these
    // positions do not matter.
    show.stars[0] = {0, 0, 256};
    run(position, 0);
    EXPECT_EQ(shown()[at(160, 100)], position == 12 ? 15 : 9);
  }
}

TEST_F(Starfield, BlockedStarStillErasesWithTheEarthPixelNextPass) {
  show.stars[0] = {32, 0, 65};
  show.doublebuffer[at(288, 100)] = 40;  // the logo, say, over an earth pixel of 3
  show.earth_image[at(288, 100)] = 3;
  // The star moves from column 286 to 288 and finds 40 there, so it is not drawn.
  run(14);
  EXPECT_EQ(shown()[at(288, 100)], 40);
  // The star is erased at its old place whether or not it was drawn there, which replaces the 40
  // by 3. It then moves on to depth 63, where 8192 / 63 = 130 puts it at column 290.
  run(14);
  EXPECT_EQ(shown()[at(288, 100)], 3);
  EXPECT_EQ(shown()[at(290, 100)], 15);
}

TEST_F(Starfield, StarRespawnsAtDepth256WhenItsDepthReachesZero) {
  struct Case {
    std::int32_t z;
    std::uint32_t row;
    bool respawns;
  };
  // With a step of 5 the depths become 0, 1 and -2, so a star that jumps past zero respawns as
  // well.
  for (const Case& c : {Case{5, 5, true}, Case{6, 5, false}, Case{3, 5, true}}) {
    SCOPED_TRACE(c.z);
    show.random.seed(99);
    // A second generator with the same seed replays the draws. The remaining stars start at depth
    // 150 and stay well above 0 in these three passes, so they take no draws.
    Random reference(99);
    show.doublebuffer.fill(0);
    show.stars[0] = {0, 0, c.z};
    show.stars[1] = {0, 0, c.z};
    run(12, c.row);
    for (int i = 0; i < 2; ++i) {
      const Star& star = show.stars[i];
      if (!c.respawns) {
        EXPECT_EQ(star.z, c.z - 5);
        EXPECT_EQ(star.x, 0);
        continue;
      }
      // A new random place, star 0 first, at the far depth whatever depth the place drew.
      Star expected;
      randomize_star(expected, reference);
      EXPECT_EQ(star.x, expected.x);
      EXPECT_EQ(star.y, expected.y);
      EXPECT_EQ(star.z, 256);
      // At depth 256 the projection adds just 160 and 100, so a star placed at x -160 or y -100
      // falls on column or row 0 and is not drawn.
      if (expected.x > -160 && expected.y > -100) {
        EXPECT_EQ(shown()[at(expected.x + 160, expected.y + 100)], 15);
      }
    }
  }
}

TEST_F(Starfield, StepAndPhaseFollowThePosition) {
  // The entries before each tested index are decoys: the pass must use the advanced phase.
  show.waves.wave_sin66[10] = 50;
  show.waves.wave_sin66[11] = -7;
  show.waves.wave_sin66[0] = 3;
  show.waves.wave_sin30[10] = 50;
  show.waves.wave_sin30[11] = 5;
  show.waves.wave_sin30[0] = -2;
  struct Case {
    std::uint32_t position;
    std::uint32_t row;
    std::uint8_t phase_before;
    std::int32_t step;
    std::uint8_t phase_after;
  };
  // Position 12 steps by the row and 13 to 15 by 1, all without touching the phase. 16 and 17
  // advance the phase and read wave_sin66, 18 and 19 do the same with wave_sin30. Phase 255 wraps
  // to 0, and a negative step moves the star away: 256 + 7 = 263.
  const Case cases[] = {
      {12, 9, 10, 9, 10},  {13, 40, 10, 1, 10}, {14, 9, 10, 1, 10}, {15, 9, 10, 1, 10},
      {16, 0, 10, -7, 11}, {17, 0, 255, 3, 0},  {18, 0, 10, 5, 11}, {19, 0, 255, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    show.path_phase = c.phase_before;
    show.stars[0] = {0, 0, 256};
    run(c.position, c.row);
    EXPECT_EQ(show.stars[0].z, 256 - c.step);
    EXPECT_EQ(show.path_phase, c.phase_after);
  }
}

TEST_F(Starfield, FirstFrameOfThirteenFlashesGreyThenFadesTheEarthIn) {
  show.doublebuffer.fill(77);
  show.earth_image.fill(0);
  std::fill_n(show.earth_image.begin() + at(0, 50), 320 * 100, 5);
  show.earth_pal.fill(40);
  show.earth_fade_done = 0;
  run(13, 0);

  const auto crc = [](const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); };
  Frame before;
  before.fill(77);
  // Two events for the grey flash, a palette and a picture for each of 63 fade steps, then the
  // frame itself, 129 in all.
  ASSERT_EQ(platform.events.size(), 2U + 2 * 63 + 1);
  EXPECT_EQ(platform.events[0], "setpal " + crc(show.grey_pal));
  // The grey flash still shows the picture of the frame before; the earth appears with the first
  // fade step.
  EXPECT_EQ(platform.events[1], "present " + crc(before));
  for (std::size_t step = 0; step < 63; ++step) {
    EXPECT_EQ(platform.events[2 + 2 * step + 1], "present " + crc(show.earth_image));
  }
  // The last fade step has to reach the full earth palette exactly.
  EXPECT_EQ(platform.events[2 + 2 * 62], "setpal " + crc(show.earth_pal));
  EXPECT_EQ(shown(), show.earth_image);
  EXPECT_EQ(show.earth_fade_done, 1);

  platform.events.clear();
  run(13, 0);
  EXPECT_EQ(platform.events, std::vector<std::string>{"present " + crc(show.earth_image)});
}

TEST_F(Starfield, RowTriggersOfThirteenEachFireOnceAndFlashTheNextFrame) {
  struct Case {
    std::vector<std::uint32_t> rows;
    std::vector<bool> flashes;
    PictureState picture_state;
    std::array<std::int32_t, 3> flags;  // row_flags 16, 20, 52
  };
  // The flash test comes before the row triggers within a frame, so a trigger shows one frame
  // later. Row 25 passes both 16 and 20 at once, which sets two flags but gives a single flash.
  // When the first frame is already at row 40, its own flash is followed by the one it triggers.
  const Case cases[] = {
      {{0, 15, 15}, {true, false, false}, PictureState::second_due, {0, 0, 0}},
      {{0, 16, 16, 20, 20, 52, 52, 63},
       {true, false, true, false, true, false, true, false},
       PictureState::first_due,
       {1, 1, 1}},
      {{0, 25, 25, 25}, {true, false, true, false}, PictureState::first_due, {1, 1, 0}},
      {{0, 19, 19, 51, 51}, {true, false, true, false, true}, PictureState::first_due, {1, 1, 0}},
      {{40, 40, 40}, {true, true, false}, PictureState::first_due, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    show.earth_fade_done = 0;
    show.picture_state = PictureState::second_due;
    show.row_flags.fill(0);
    for (std::size_t frame = 0; frame < c.rows.size(); ++frame) {
      int presents_before = platform.presents;
      run(13, c.rows[frame]);
      // A flash frame presents the grey picture, 63 fade steps and the frame itself: 1 + 63 + 1 =
      // 65.
      EXPECT_EQ(platform.presents - presents_before, c.flashes[frame] ? 65 : 1) << "frame " << frame;
    }
    EXPECT_EQ(show.picture_state, c.picture_state);
    EXPECT_EQ(show.row_flags[16], c.flags[0]);
    EXPECT_EQ(show.row_flags[20], c.flags[1]);
    EXPECT_EQ(show.row_flags[52], c.flags[2]);
  }
}

TEST_F(Starfield, LogoIsAddedAfterThePassAtEighteenAndNineteen) {
  for (std::uint32_t position : {17U, 18U, 19U}) {
    SCOPED_TRACE(position);
    show.doublebuffer.fill(0);
    show.bitmaps.pitihan.pixels = {5, 5};
    show.bitmaps.pitihan.x = 160;
    show.bitmaps.pitihan.y = 100;
    show.bitmaps.pitihan.width = 2;
    show.bitmaps.pitihan.height = 1;
    show.stars[0] = {0, 0, 256};  // at column 160, redrawn every frame; the wave tables are 0
    bool logo = position != 17;
    run(position);
    // The star is erased and redrawn as 15 in each pass before the logo adds 5, so this pixel
    // stays at 20.
    EXPECT_EQ(shown()[at(160, 100)], logo ? 20 : 15);
    EXPECT_EQ(shown()[at(161, 100)], logo ? 5 : 0);
    run(position);
    EXPECT_EQ(shown()[at(160, 100)], logo ? 20 : 15);
    // No star erases this pixel and the buffer is kept between frames, so the logo adds up here:
    // 5, then 10.
    EXPECT_EQ(shown()[at(161, 100)], logo ? 10 : 0);
  }
}

TEST(StarPlacement, StarsArePlacedInIndexOrderAcrossTheWholeView) {
  Random random(4242);
  Random reference(4242);
  Stars stars{};
  place_stars(stars, random);
  // The depths start at the opposite ends of their range, so that the stars and not these start
  // values decide the result.
  Star lowest{0, 0, 256};
  Star highest{0, 0, 1};
  for (const Star& star : stars) {
    Star expected;
    randomize_star(expected, reference);
    EXPECT_EQ(star.x, expected.x);
    EXPECT_EQ(star.y, expected.y);
    EXPECT_EQ(star.z, expected.z);
    // The minimum is taken per coordinate, so the result is a corner of the box around the stars
    // and need not be a star itself.
    lowest = {std::min(lowest.x, star.x), std::min(lowest.y, star.y), std::min(lowest.z, star.z)};
    highest = {std::max(highest.x, star.x), std::max(highest.y, star.y), std::max(highest.z, star.z)};
  }
  // Inside the view box around the axis and in front of the eye, and spread across all of it.
  const auto spans = [](std::int32_t low, std::int32_t high, std::int32_t first, std::int32_t last) {
    EXPECT_GE(low, first);
    EXPECT_LE(high, last);
    // Being inside the range is not enough: the lowest x has to be between -160 and -151, and the
    // highest between 150 and 159.
    EXPECT_LT(low, first + 10);
    EXPECT_GT(high, last - 10);
  };
  spans(lowest.x, highest.x, -160, 159);
  spans(lowest.y, highest.y, -100, 99);
  // The nearest depth is 1, not 0, because the projection divides by the depth.
  spans(lowest.z, highest.z, 1, 256);
  // The stars took the next draws and no more.
  EXPECT_EQ(random.next(), reference.next());
}

}  // namespace
}  // namespace demo3
