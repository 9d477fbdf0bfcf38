// The plasma: its tables and phases, the check pixels of the first presented frames, exactness of
// the fast renderer against a pixel-by-pixel one, and the scene of positions 0 to 2.
#include "effects/plasma.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "demo/demo3.h"
#include "effects/plasma_scene.h"
#include "image/bitmaps.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

// Each test gets its own plasma at the start phases. make_plasma moves the phases on with each
// call, so a shared plasma would make one test depend on the frames rendered by another.
Plasma initialised() {
  Plasma plasma;
  init_plasma(plasma);
  return plasma;
}

std::uint8_t at(const Frame& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// Each pixel on its own, the six floats summed left to right in double precision.
Frame reference_plasma(const Plasma& plasma) {
  Frame frame;
  const auto& t = plasma.table;
  const auto& p = plasma.phase;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The mask wraps every index into the 256 entries: phase 200 with y 199 gives 200 + 398 =
      // 598, which reads entry 86. The cast on the first term makes the whole left-to-right sum
      // run in double.
      const double sum = static_cast<double>(t[0][(p[0] + 2 * y) & 255]) + t[1][(p[1] + x + y) & 255] +
                         t[2][(p[2] + x + y) & 255] + t[3][(p[3] + x + y) & 255] + t[4][(p[4] + x) & 255] +
                         t[5][(p[5] + x + y) & 255];
      // The sum is cut to an integer before y is subtracted, and the result then wraps to a byte.
      // A sum of 10.7 at y 199 gives 10 - 199 = -189, stored as 67; subtracting first would give
      // 68.
      frame[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<std::uint8_t>(static_cast<int>(sum) - y);
    }
  }
  return frame;
}

// "" when equal, else the first differing pixel and how many differ.
std::string difference(const Frame& got, const Frame& want) {
  int count = 0;
  std::ostringstream first;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] == want[i]) continue;
    // The post-increment lets only the first mismatch into the text while all of them are counted.
    if (count++ == 0) {
      // The flat index is turned back into column and row, so index 650 prints as (10,2). The int
      // braces make the bytes print as numbers, since a stream would write them as characters.
      first << "(" << i % kScreenWidth << "," << i / kScreenWidth << ") is " << int{got[i]} << ", not "
            << int{want[i]} << "; ";
    }
  }
  if (count == 0) return "";
  first << count << " pixels differ";
  return first.str();
}

TEST(PlasmaTables, EntriesAsStored) {
  const Plasma plasma = initialised();
  struct Entry {
    int table, index;
    double value;
  };
  const Entry entries[] = {
      {0, 0, 50.0},  {0, 128, 0.0}, {1, 64, 0.0},      {2, 0, 60.9907}, {2, 255, 61.0},
      {3, 16, 45.0}, {3, 48, 0.0},  {4, 0, 40.0},      {4, 64, 0.0},    {4, 192, 0.0},
      {5, 64, 50.0}, {5, 192, 0.0}, {5, 255, 24.3819},
  };
  for (const Entry& e : entries) {
    // The expected values are given to four decimals, so the tolerance is half a unit of the last
    // one.
    EXPECT_NEAR(plasma.table[e.table][e.index], e.value, 5e-5)
        << "table[" << e.table << "][" << e.index << "]";
  }
}

TEST(PlasmaTables, SymmetriesAndPeriods) {
  const Plasma plasma = initialised();
  const auto& t = plasma.table;
  EXPECT_EQ(t[4][0], 40.0F);
  EXPECT_EQ(t[4][128], 40.0F);
  // Entry i mirrors entry 256 - i, as 1 does 255. Index 0 is left out because its partner would be
  // 256, past the end of the table.
  for (int i = 1; i < 128; ++i) EXPECT_EQ(t[4][i], t[4][256 - i]) << i;
  for (int i = 0; i < 128; ++i) EXPECT_EQ(t[1][i], t[1][i + 128]) << i;
  for (int i = 0; i < 192; ++i) EXPECT_EQ(t[3][i], t[3][i + 64]) << i;
  // 6.283 short of 2 pi: table[4] does not repeat exactly after 128.
  EXPECT_GT(std::abs(t[4][1] - t[4][129]), 1e-5F);
  for (const auto& table : t) {
    // With no negative entry the sum of six cannot be negative, so cutting it to an integer is the
    // same as rounding down.
    for (float v : table) EXPECT_GE(v, 0.0F);
  }
}

TEST(PlasmaPhases, StartValuesAndPeriods) {
  Plasma plasma = initialised();
  const std::array<std::uint8_t, 6> start = {105, 25, 51, 254, 102, 0};
  EXPECT_EQ(plasma.phase, start);
  Frame frame;
  make_plasma(plasma, frame);
  // One frame moves the phases by +1, -1, +1, +1, -1 and -2 modulo 256, so the last goes from 0 to
  // 254.
  EXPECT_EQ(plasma.phase, (std::array<std::uint8_t, 6>{106, 24, 52, 255, 101, 254}));
  // The count starts at 1 because one frame is already made. After 128 frames the last phase has
  // moved by 256 and is back at its start, while the others are half way round.
  for (int i = 1; i < 128; ++i) make_plasma(plasma, frame);
  EXPECT_EQ(plasma.phase[5], start[5]);
  EXPECT_NE(plasma.phase, start);
  for (int i = 0; i < 128; ++i) make_plasma(plasma, frame);
  EXPECT_EQ(plasma.phase, start);
}

TEST(PlasmaFrames, FirstTwoPresentedFramesHaveTheirCheckPixels) {
  Plasma plasma = initialised();
  Frame frame;
  make_plasma(plasma, frame);  // the start-up frame, never shown

  // make_plasma renders with the phases it finds and advances them afterwards, so this frame uses
  // the start phases moved by one step.
  make_plasma(plasma, frame);
  EXPECT_EQ(at(frame, 0, 0), 131);
  EXPECT_EQ(at(frame, 1, 0), 134);
  EXPECT_EQ(at(frame, 319, 0), 97);
  EXPECT_EQ(at(frame, 160, 100), 81);
  EXPECT_EQ(at(frame, 0, 199), 241);
  EXPECT_EQ(at(frame, 319, 199), 233);

  make_plasma(plasma, frame);
  EXPECT_EQ(at(frame, 0, 0), 131);
  EXPECT_EQ(at(frame, 160, 100), 82);
  EXPECT_EQ(at(frame, 319, 199), 235);
}

TEST(PlasmaFrames, EveryFrameOfTheCycleEqualsThePixelByPixelSum) {
  // The phases repeat after 256 frames, so these are all the frames the show can render.
  Plasma plasma = initialised();
  for (int i = 0; i < 256; ++i) {
    // The reference has to be rendered first: make_plasma advances the phases, and afterwards they
    // belong to the next frame.
    const Frame expected = reference_plasma(plasma);
    Frame frame;
    make_plasma(plasma, frame);
    ASSERT_EQ(difference(frame, expected), "") << "frame " << i;
  }
}

TEST(PlasmaFrames, PhasesOffTheCycleEqualThePixelByPixelSum) {
  Plasma plasma = initialised();
  // On the normal cycle the first two phases move in opposite directions and keep a sum of 130
  // modulo 256. These sets sum to 200, 254, 128 and 11, so the cycle reaches none of them.
  const std::array<std::uint8_t, 6> phases[] = {{200, 0, 0, 0, 0, 0},
                                                {255, 255, 255, 255, 255, 255},
                                                {0, 128, 64, 192, 32, 16},
                                                {17, 250, 3, 99, 201, 77}};
  for (const auto& phase : phases) {
    plasma.phase = phase;
    const Frame expected = reference_plasma(plasma);
    Frame frame;
    make_plasma(plasma, frame);
    EXPECT_EQ(difference(frame, expected), "");
  }
}

class PlasmaScene : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < sheet.size(); ++i)
      sheet[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i * 13);
    cut_bitmaps(sheet, show.bitmaps);
    init_plasma(show.plasma1);
    fake.keep_frames = true;
  }

  // Members are built in this order and destroyed in reverse: the platform has to exist before it
  // makes the demo, and show refers into that demo.
  testing::FakePlatform fake;
  std::unique_ptr<Demo> demo = fake.make_demo();
  Show& show = demo->show;
  Frame sheet;
};

TEST_F(PlasmaScene, AddsThePositionsTitleOverAFreshPlasmaAndPresents) {
  struct Title {
    std::uint32_t position;
    int sheet_row, x, y, width, height;
  };
  // The source column is 1 for all three titles. At position 0, screen pixel (50,100) takes sheet
  // pixel (1,39), and the title covers columns 50 to 257 and rows 100 to 150.
  const Title titles[] = {{0, 39, 50, 100, 208, 51}, {1, 92, 17, 100, 285, 16}, {2, 1, 52, 100, 215, 37}};
  for (const Title& title : titles) {
    SCOPED_TRACE(title.position);
    // A copy renders the plasma without the title, which leaves show.plasma1 at the phases the
    // scene is about to use. The copy's advanced phases later show that the scene rendered exactly
    // one plasma frame.
    Plasma before = show.plasma1;
    Frame plasma_only;
    make_plasma(before, plasma_only);
    fake.presented.clear();

    EXPECT_EQ(plasma_scene(demo->stage, show, PlayStatus{title.position, 0, 0, 0, 0}), LoopEntry::poll);
    ASSERT_EQ(fake.presented.size(), 1U);
    EXPECT_EQ(show.plasma1.phase, before.phase);
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool inside =
            x >= title.x && x < title.x + title.width && y >= title.y && y < title.y + title.height;
        const std::uint8_t added =
            inside ? at(sheet, 1 + x - title.x, title.sheet_row + y - title.y) : std::uint8_t{0};
        // The title is added modulo 256, so 200 + 100 shows as 44. Pixels outside the title get 0
        // added, which also checks that the rest of the plasma is untouched.
        wrong += at(fake.presented[0], x, y) != static_cast<std::uint8_t>(at(plasma_only, x, y) + added);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace demo3
