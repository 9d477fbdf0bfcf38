// The full-screen pictures: the earth's space and star white, the water floor's ramps, the teddy scenes' richness.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "earth.h"
#include "teddy_pictures.h"
#include "water_floor.h"

namespace pictures {
namespace {

TEST(Earth, SpaceIsBlackEntryZeroAndStarWhiteIsKeptForTheStars) {
  const Picture earth = make_earth();
  EXPECT_EQ(earth.palette[kSpace], (Rgb{0, 0, 0}));
  EXPECT_EQ(earth.palette[kStarWhite], (Rgb{63, 63, 63}));
  EXPECT_EQ(std::count(earth.pixels.begin(), earth.pixels.end(), kStarWhite), 0);
}

TEST(Earth, StarsHaveSpaceWhereTheyComeFromAndRoomToFly) {
  const Picture earth = make_earth();
  EXPECT_EQ(earth.at(160, 100), kSpace);  // the stars' vanishing point
  const auto space = std::count(earth.pixels.begin(), earth.pixels.end(), kSpace);
  EXPECT_GT(space, static_cast<long>(earth.pixels.size()) * 2 / 5);
  EXPECT_LT(space, static_cast<long>(earth.pixels.size()) * 9 / 10);
}

TEST(WaterFloor, EveryShadeHasRoomToMoveWithinItsRamp) {
  const Picture floor = make_water_floor();
  for (const std::uint8_t p : floor.pixels) {
    ASSERT_NE(p, 255);
    ASSERT_GE(p % kRampLength, kLowestShade) << int{p};
    ASSERT_LE(p % kRampLength, kHighestShade) << int{p};
  }
  EXPECT_GE(kLowestShade, 12);
  EXPECT_LE(kHighestShade, kRampLength - 13);
}

// The shading steps an index by the slope: one step must be one small, same-way change of light.
TEST(WaterFloor, RampsRiseSmoothlyFromShadowToLight) {
  const Picture floor = make_water_floor();
  for (int ramp = 0; ramp < 256; ramp += kRampLength) {
    for (int i = ramp; i < ramp + kRampLength - 1; ++i) {
      const Rgb a = floor.palette[static_cast<std::size_t>(i)], b = floor.palette[static_cast<std::size_t>(i + 1)];
      EXPECT_GE(b.r + b.g + b.b, a.r + a.g + a.b) << "entry " << i;
      EXPECT_LE(std::abs(b.r - a.r) + std::abs(b.g - a.g) + std::abs(b.b - a.b), 6) << "entry " << i;
    }
  }
}

TEST(TeddyPictures, AreRichFullScreenArtEachWithItsOwnPalette) {
  const Picture teddies[] = {make_teddy_portrait(), make_teddy_night(), make_teddy_sunset()};
  for (const Picture& t : teddies) {
    EXPECT_EQ(t.height, kHeight);
    std::map<int, long> counts;
    for (const std::uint8_t p : t.pixels) ++counts[p];
    EXPECT_GE(counts.size(), 80U);
    for (const auto& [entry, count] : counts) EXPECT_LT(count, static_cast<long>(t.pixels.size()) / 5) << "entry " << entry;
  }
  EXPECT_NE(teddies[0].palette, teddies[1].palette);
  EXPECT_NE(teddies[1].palette, teddies[2].palette);
  EXPECT_NE(teddies[0].palette, teddies[2].palette);
}

}  // namespace
}  // namespace pictures
