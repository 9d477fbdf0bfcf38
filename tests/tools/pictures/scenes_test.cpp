// The full-screen pictures: the earth's space and star white, the water floor's ramp, the teddy scenes'
// richness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "earth.h"
#include "picture_checks.h"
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

// Stars are drawn only over space: the galaxy keeps them from piling up white at the vanishing point,
// and the rest of the sky leaves them room to fly.
TEST(Earth, CoversThePileOfStarsAtTheVanishingPointAndLeavesThemRoomToFly) {
  const Picture earth = make_earth();
  for (int y = kVanishingY - kPileHalfHeight; y <= kVanishingY + kPileHalfHeight; ++y) {
    for (int x = kVanishingX - kPileHalfWidth; x <= kVanishingX + kPileHalfWidth; ++x)
      ASSERT_NE(earth.at(x, y), kSpace) << "at " << x << "," << y;
  }
  const auto space = std::count(earth.pixels.begin(), earth.pixels.end(), kSpace);
  EXPECT_GT(space, static_cast<long>(earth.pixels.size()) * 2 / 5);
  EXPECT_LT(space, static_cast<long>(earth.pixels.size()) * 9 / 10);
}

// The path drop's slopes reach a hundred entries and more; most stay under 48 up and 64 down, and
// those must keep a pixel on the ramp, not clamp it or throw it into the entries below it.
TEST(WaterFloor, PictureKeepsToTheMiddleOfTheRamp) {
  const Picture floor = make_water_floor();
  const auto [lowest, highest] = std::minmax_element(floor.pixels.begin(), floor.pixels.end());
  EXPECT_GE(*lowest - 64, kRampFirst);
  EXPECT_LE(*highest + 48, kRampLast);
  EXPECT_GE(*highest - *lowest, 80) << "the picture should use the room it has";
}

// The shading steps an index by the slope: one step must be one small, same-way change of light,
// and where the light lets a hue show, a step of even 40 entries must not change it.
TEST(WaterFloor, LightRisesAlongTheRampWhileItsHueDriftsSlowly) {
  const Picture floor = make_water_floor();
  const auto lab = [&](int entry) { return testing::cielab(floor.palette[static_cast<std::size_t>(entry)]); };
  for (int i = kRampFirst; i < kRampLast; ++i) {
    EXPECT_GE(lab(i + 1).l, lab(i).l - 0.5) << "entry " << i;
    EXPECT_LE(testing::delta_e76(lab(i), lab(i + 1)), 5.0) << "entry " << i;
  }
  for (int i = kRampFirst; i + 40 <= kRampLast; ++i) {
    if (lab(i).l < 25) continue;  // deep shadow, where a tint is welcome
    EXPECT_LE(testing::delta_hue(lab(i), lab(i + 40)), 10.0) << "entries " << i << " and " << i + 40;
  }
  const auto hue = [&](int entry) { return std::atan2(lab(entry).b, lab(entry).a) * 180 / 3.14159265358979; };
  EXPECT_LT(hue(kRampFirst + 8), -60) << "the deepest water is blue";
  EXPECT_NEAR(hue((kLowestShade + kHighestShade) / 2), 85, 15) << "the floor is sand";
}

TEST(WaterFloor, BorderIsBlackAndStarWhiteIsBrightOverTheLastWaterFrame) {
  const Picture floor = make_water_floor();
  EXPECT_EQ(floor.palette[0], (Rgb{0, 0, 0}));
  EXPECT_GE(testing::relative_luminance(floor.palette[kStarWhite]), 0.6);
  EXPECT_EQ(std::count(floor.pixels.begin(), floor.pixels.end(), kStarWhite), 0);
  for (int i = 1; i < kStarWhite; ++i) {
    EXPECT_LE(testing::luminance(floor.palette[static_cast<std::size_t>(i)]),
              testing::luminance(floor.palette[kRampFirst]));
  }
}

TEST(TeddyPictures, AreRichFullScreenArtEachWithItsOwnPalette) {
  const Picture teddies[] = {make_teddy_portrait(), make_teddy_night(), make_teddy_sunset()};
  for (const Picture& t : teddies) {
    EXPECT_EQ(t.height, kHeight);
    std::map<int, long> counts;
    for (const std::uint8_t p : t.pixels) ++counts[p];
    EXPECT_GE(counts.size(), 80U);
    for (const auto& [entry, count] : counts)
      EXPECT_LT(count, static_cast<long>(t.pixels.size()) / 5) << "entry " << entry;
  }
  EXPECT_NE(teddies[0].palette, teddies[1].palette);
  EXPECT_NE(teddies[1].palette, teddies[2].palette);
  EXPECT_NE(teddies[0].palette, teddies[2].palette);
}

}  // namespace
}  // namespace pictures
