// The starfield of positions 12 to 19: projection, erase-before-draw order, respawn, speed by
// position, the earth picture's grey flash with its row triggers, and the logo added at 18 and 19.
#include "effects/starfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "demo/random.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

constexpr int at(int x, int y) { return y * kScreenWidth + x; }

class Starfield : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.keep_frames = true;
    // Far left of the axis and near: invisible for every step the tests use.
    for (Star& star : demo->stars) star = {-160, -100, 150};
    demo->grey_pal.fill(15);
    demo->earth_fade_done = 1;
  }

  void run(std::uint32_t position, std::uint32_t row = 0) {
    demo->music.position = position;
    demo->music.row = row;
    starfield_scene(*demo);
  }

  const Frame& shown() const { return platform.presented.back(); }

  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
};

struct ProjectionCase {
  Star star;
  int column;  // -1: not visible
  int row;
};

TEST_F(Starfield, ProjectsWithTruncatingDivisionAndKeepsColumnAndRowZeroFree) {
  const ProjectionCase cases[] = {
      {{0, 0, 256}, 160, 100},  {{10, 5, 128}, 180, 110},   {{-1, 0, 300}, 160, 100},
      {{0, -1, 300}, 160, 100}, {{159, 99, 256}, 319, 199}, {{-159, -99, 256}, 1, 1},
      {{-160, 0, 256}, -1, -1}, {{-160, 0, 1}, -1, -1},     {{0, -100, 256}, -1, -1},
      {{-160, 0, 257}, 1, 100}, {{100, 0, 128}, -1, -1},    {{0, -100, 257}, 160, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.star.x << "," << c.star.y << "," << c.star.z);
    demo->doublebuffer.fill(0);
    demo->stars[0] = c.star;
    run(12, 0);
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
  demo->doublebuffer.fill(7);
  demo->stars[0] = {10, 10, 256};
  run(12, 128);

  Frame expected;
  expected.fill(7);
  expected[at(170, 110)] = 0;   // where the star stood, though it was never drawn there
  expected[at(180, 120)] = 15;  // z 128
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(platform.presents, 1);
}

TEST_F(Starfield, RowZeroAtTwelveLeavesEveryStarInPlace) {
  place_stars(demo->stars, demo->random);
  const Stars before = demo->stars;
  run(12, 0);
  run(12, 0);
  EXPECT_EQ(platform.presented[0], platform.presented[1]);
  EXPECT_GT(std::count(shown().begin(), shown().end(), 15), 100);
  for (int i = 0; i < kStarCount; ++i) {
    EXPECT_EQ(demo->stars[i].z, before[i].z) << i;
    EXPECT_EQ(demo->stars[i].x, before[i].x) << i;
  }
}

TEST_F(Starfield, LaterStarErasesAnEarlierStarsPixelInTheSamePass) {
  for (std::uint32_t position : {12U, 14U}) {
    SCOPED_TRACE(position);
    demo->doublebuffer.fill(0);
    demo->stars[0] = {32, 0, 65};  // moves from column 286 to 288
    demo->stars[1] = {1, 0, 2};    // stood at column 288, moves out of view
    run(position, 1);
    EXPECT_EQ(demo->stars[0].z, 64);
    EXPECT_EQ(shown()[at(288, 100)], 0);
    EXPECT_EQ(std::count(shown().begin(), shown().end(), 15), 0);
  }
}

TEST_F(Starfield, StarsCoverOnlyEmptyPixelsFromThirteenOn) {
  for (std::uint32_t position = 12; position <= 19; ++position) {
    SCOPED_TRACE(position);
    demo->doublebuffer.fill(9);
    demo->earth_image.fill(9);
    demo->stars[0] = {0, 0, 256};
    run(position, 0);
    EXPECT_EQ(shown()[at(160, 100)], position == 12 ? 15 : 9);
  }
}

TEST_F(Starfield, BlockedStarStillErasesWithTheEarthPixelNextPass) {
  demo->stars[0] = {32, 0, 65};
  demo->doublebuffer[at(288, 100)] = 40;  // the logo, say, over an earth pixel of 3
  demo->earth_image[at(288, 100)] = 3;
  run(14);
  EXPECT_EQ(shown()[at(288, 100)], 40);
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
  for (const Case& c : {Case{5, 5, true}, Case{6, 5, false}, Case{3, 5, true}}) {
    SCOPED_TRACE(c.z);
    demo->random.seed(99);
    Random reference(99);
    demo->doublebuffer.fill(0);
    demo->stars[0] = {0, 0, c.z};
    demo->stars[1] = {0, 0, c.z};
    run(12, c.row);
    for (int i = 0; i < 2; ++i) {
      const Star& star = demo->stars[i];
      if (!c.respawns) {
        EXPECT_EQ(star.z, c.z - 5);
        EXPECT_EQ(star.x, 0);
        continue;
      }
      // Three draws per star, star 0 first.
      int x = reference.next() % 320 - 160;
      int y = reference.next() % 200 - 100;
      reference.next();
      EXPECT_EQ(star.x, x);
      EXPECT_EQ(star.y, y);
      EXPECT_EQ(star.z, 256);
      if (x > -160 && y > -100) {
        EXPECT_EQ(shown()[at(x + 160, y + 100)], 15);
      }
    }
  }
}

TEST_F(Starfield, StepAndPhaseFollowThePosition) {
  // The entries before each tested index are decoys: the pass must use the advanced phase.
  demo->waves.wave_sin66[10] = 50;
  demo->waves.wave_sin66[11] = -7;
  demo->waves.wave_sin66[0] = 3;
  demo->waves.wave_sin30[10] = 50;
  demo->waves.wave_sin30[11] = 5;
  demo->waves.wave_sin30[0] = -2;
  struct Case {
    std::uint32_t position;
    std::uint32_t row;
    std::uint8_t phase_before;
    std::int32_t step;
    std::uint8_t phase_after;
  };
  const Case cases[] = {
      {12, 9, 10, 9, 10},  {13, 40, 10, 1, 10}, {14, 9, 10, 1, 10}, {15, 9, 10, 1, 10},
      {16, 0, 10, -7, 11}, {17, 0, 255, 3, 0},  {18, 0, 10, 5, 11}, {19, 0, 255, -2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    demo->path_phase = c.phase_before;
    demo->stars[0] = {0, 0, 256};
    run(c.position, c.row);
    EXPECT_EQ(demo->stars[0].z, 256 - c.step);
    EXPECT_EQ(demo->path_phase, c.phase_after);
  }
}

TEST_F(Starfield, FirstFrameOfThirteenFlashesGreyThenFadesTheEarthIn) {
  demo->doublebuffer.fill(77);
  demo->earth_image.fill(0);
  std::fill_n(demo->earth_image.begin() + at(0, 50), 320 * 100, 5);
  demo->earth_pal.fill(40);
  demo->earth_fade_done = 0;
  run(13, 0);

  const auto crc = [](const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); };
  Frame before;
  before.fill(77);
  ASSERT_EQ(platform.events.size(), 2U + 2 * 63 + 1);
  EXPECT_EQ(platform.events[0], "setpal " + crc(demo->grey_pal));
  EXPECT_EQ(platform.events[1], "present " + crc(before));
  for (std::size_t step = 0; step < 63; ++step) {
    EXPECT_EQ(platform.events[2 + 2 * step + 1], "present " + crc(demo->earth_image));
  }
  EXPECT_EQ(platform.events[2 + 2 * 62], "setpal " + crc(demo->earth_pal));
  EXPECT_EQ(shown(), demo->earth_image);
  EXPECT_EQ(demo->earth_fade_done, 1);

  platform.events.clear();
  run(13, 0);
  EXPECT_EQ(platform.events, std::vector<std::string>{"present " + crc(demo->earth_image)});
}

TEST_F(Starfield, RowTriggersOfThirteenEachFireOnceAndFlashTheNextFrame) {
  struct Case {
    std::vector<std::uint32_t> rows;
    std::vector<bool> flashes;
    std::int32_t picture_state;
    std::array<std::int32_t, 3> flags;  // row_flags 16, 20, 52
  };
  const Case cases[] = {
      {{0, 15, 15}, {true, false, false}, 1, {0, 0, 0}},
      {{0, 16, 16, 20, 20, 52, 52, 63}, {true, false, true, false, true, false, true, false}, 0, {1, 1, 1}},
      {{0, 25, 25, 25}, {true, false, true, false}, 0, {1, 1, 0}},
      {{0, 19, 19, 51, 51}, {true, false, true, false, true}, 0, {1, 1, 0}},
      {{40, 40, 40}, {true, true, false}, 0, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    demo->earth_fade_done = 0;
    demo->picture_state = 1;
    demo->row_flags.fill(0);
    for (std::size_t frame = 0; frame < c.rows.size(); ++frame) {
      int presents_before = platform.presents;
      run(13, c.rows[frame]);
      EXPECT_EQ(platform.presents - presents_before, c.flashes[frame] ? 65 : 1) << "frame " << frame;
    }
    EXPECT_EQ(demo->picture_state, c.picture_state);
    EXPECT_EQ(demo->row_flags[16], c.flags[0]);
    EXPECT_EQ(demo->row_flags[20], c.flags[1]);
    EXPECT_EQ(demo->row_flags[52], c.flags[2]);
  }
}

TEST_F(Starfield, LogoIsAddedAfterThePassAtEighteenAndNineteen) {
  for (std::uint32_t position : {17U, 18U, 19U}) {
    SCOPED_TRACE(position);
    demo->doublebuffer.fill(0);
    demo->pitihan.pixels = {5, 5};
    demo->pitihan.save.assign(2, 0);
    demo->pitihan.x = 160;
    demo->pitihan.y = 100;
    demo->pitihan.width = 2;
    demo->pitihan.height = 1;
    demo->stars[0] = {0, 0, 256};  // at column 160, redrawn every frame; the wave tables are 0
    bool logo = position != 17;
    run(position);
    EXPECT_EQ(shown()[at(160, 100)], logo ? 20 : 15);
    EXPECT_EQ(shown()[at(161, 100)], logo ? 5 : 0);
    run(position);
    EXPECT_EQ(shown()[at(160, 100)], logo ? 20 : 15);
    EXPECT_EQ(shown()[at(161, 100)], logo ? 10 : 0);
  }
}

TEST(StarPlacement, EveryStarGetsThreeDrawsInIndexOrderWithinItsRanges) {
  Random random(4242);
  Random reference(4242);
  Stars stars{};
  place_stars(stars, random);
  for (const Star& star : stars) {
    EXPECT_EQ(star.x, reference.next() % 320 - 160);
    EXPECT_EQ(star.y, reference.next() % 200 - 100);
    EXPECT_EQ(star.z, reference.next() % 256 + 1);
    EXPECT_TRUE(star.z >= 1 && star.z <= 256);
  }
}

}  // namespace
}  // namespace demo3
