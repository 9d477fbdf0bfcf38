// The ramp palette and the two fades: step counts, pacing calls and exact end points.
#include <gtest/gtest.h>

#include "display/palettes.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

// A palette holds three consecutive bytes per entry: entry 100 is bytes 300 to 302.
std::array<int, 3> entry(const Palette& p, int i) { return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; }

// The cases sit on both sides of each 64-entry block edge. Red climbs with index - 64, so 100
// gives 36; green climbs with index - 128; both fall as 255 - index, so 200 gives 55. Values
// repeat across an edge: 127 and 128 are both 63, 0, 0.
TEST(Genpal, FourBlocks) {
  Palette p{};
  genpal(p);
  struct Case {
    int index;
    std::array<int, 3> rgb;
  };
  for (const Case& c :
       {Case{0, {0, 0, 0}}, Case{63, {0, 0, 0}}, Case{64, {0, 0, 0}}, Case{100, {36, 0, 0}},
        Case{127, {63, 0, 0}}, Case{128, {63, 0, 0}}, Case{160, {63, 32, 0}}, Case{191, {63, 63, 0}},
        Case{192, {63, 63, 0}}, Case{200, {55, 55, 0}}, Case{255, {0, 0, 0}}}) {
    EXPECT_EQ(entry(p, c.index), c.rgb) << "entry " << c.index;
  }
}

class Fades : public ::testing::Test {
 protected:
  FakePlatform fake;
  Frame frame{};
};

TEST_F(Fades, FadeToBlackOfFullWhiteReachesBlackAtTheLastStep) {
  Palette white;
  white.fill(63);
  fadetoblack(fake, white);
  // 63 steps of two events each, the wait coming before the upload.
  ASSERT_EQ(fake.events.size(), 126u);
  for (std::size_t i = 0; i < fake.events.size(); i += 2) {
    EXPECT_EQ(fake.events[i], "waitsync");
    EXPECT_EQ(fake.events[i + 1].substr(0, 6), "setpal");
  }
  EXPECT_EQ(fake.palette, Palette{});
  EXPECT_EQ(fake.presents, 0);
  // One step before the end, every component is still 1.
  Palette ones;
  ones.fill(1);
  // Event 123 is the upload of step 62, as 2 * 61 + 1 = 123, and 63 - 62 leaves 1.
  EXPECT_EQ(fake.events[123], "setpal " + testing::crc_hex(ones.data(), kPaletteSize));
}

// Components already at 0 must stay there and not wrap to 255, and the fade still takes its full
// number of steps.
TEST_F(Fades, FadeToBlackOfBlackUploadsBlack63Times) {
  fadetoblack(fake, Palette{});
  const std::string black = "setpal " + testing::crc_hex(Palette{}.data(), kPaletteSize);
  EXPECT_EQ(std::count(fake.events.begin(), fake.events.end(), black), 63);
}

TEST_F(Fades, FadeToPaletteEndsExactlyOnTarget) {
  Palette target{};
  // 37 is odd, so the products modulo 64 run through every value from 0 to 63; the largest needs
  // all 63 steps from black.
  for (int i = 0; i < kPaletteSize; ++i) target[i] = static_cast<std::uint8_t>((i * 37) % 64);
  target[5] = 63;
  fadetopalette(fake, frame, Palette{}, target);
  EXPECT_EQ(fake.palette, target);
  // A present after every upload, never a retrace wait.
  EXPECT_EQ(fake.presents, 63);
  ASSERT_EQ(fake.events.size(), 126u);
  for (std::size_t i = 0; i < fake.events.size(); i += 2) {
    EXPECT_EQ(fake.events[i].substr(0, 6), "setpal");
    EXPECT_EQ(fake.events[i + 1].substr(0, 7), "present");
  }
}

TEST_F(Fades, FadeToPaletteMovesEachComponentOneStepAndLeavesEqualOnesAlone) {
  Palette from{};
  Palette to{};
  from[0] = 40;  // falls
  to[0] = 10;
  from[1] = 5;  // rises
  to[1] = 6;
  from[2] = 33;  // already there
  to[2] = 33;
  fake.keep_frames = false;
  std::vector<Palette> steps;
  // Each present follows an upload, so steps[n] is the palette after n + 1 steps.
  fake.on_present = [&](FakePlatform& f) { steps.push_back(f.palette); };
  fadetopalette(fake, frame, from, to);
  ASSERT_EQ(steps.size(), 63u);
  EXPECT_EQ(steps[0][0], 39);
  EXPECT_EQ(steps[0][1], 6);
  // 40 - 30 = 10 is reached at the thirtieth step, index 29, and must then hold to the end.
  EXPECT_EQ(steps[29][0], 10);
  EXPECT_EQ(steps[62][0], 10);
  for (const auto& step : steps) {
    EXPECT_EQ(step[1], 6);
    EXPECT_EQ(step[2], 33);
  }
}

}  // namespace
}  // namespace demo3
