// The bitmap sheet: logos only in their rectangles, in values that show over the plasma, the earth and the
// third teddy picture.
#include "sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "display/palettes.h"
#include "earth.h"
#include "logo_ramp.h"
#include "picture_checks.h"
#include "pictures.h"
#include "teddy_pictures.h"

namespace pictures {
namespace {

struct Logo {
  const char* name;
  SheetRect rect;
};
constexpr Logo kLogos[] = {{"makers", kMakersRect},
                           {"presents", kPresentsRect},
                           {"assembly", kAssemblyRect},
                           {"pitihan", kPitihanRect}};

bool inside(SheetRect r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

std::set<int> values_in(const Picture& sheet, SheetRect r) {
  std::set<int> values;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      if (sheet.at(x, y) != 0) values.insert(sheet.at(x, y));
    }
  }
  return values;
}

TEST(Sheet, IsTallEnoughForTheLowestLogo) {
  EXPECT_GE(make_sheet().height, kPitihanRect.y + kPitihanRect.height);
}

TEST(Sheet, EachLogoSpreadsOverMostOfItsRectangle) {
  const Picture sheet = make_sheet();
  for (const Logo& logo : kLogos) {
    SCOPED_TRACE(logo.name);
    const SheetRect r = logo.rect;
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1, inked = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        if (sheet.at(x, y) == 0) continue;
        ++inked;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    EXPECT_GE(x1 - x0 + 1, r.width * 3 / 4);
    EXPECT_GE(y1 - y0 + 1, r.height * 3 / 4);
    EXPECT_GE(inked, r.width * r.height / 5);
  }
}

TEST(Sheet, NothingOutsideTheRectanglesIsSet) {
  const Picture sheet = make_sheet();
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool in_a_logo = std::any_of(std::begin(kLogos), std::end(kLogos),
                                         [&](const Logo& l) { return inside(l.rect, x, y); });
      if (!in_a_logo) {
        ASSERT_EQ(sheet.at(x, y), 0) << "at " << x << "," << y;
      }
    }
  }
}

// The plasma's ramp repeats every 256 entries and each title is added onto it, so whatever the
// plasma under a letter, its face must stand out from that plasma and from the letter's outline.
TEST(Sheet, TitlesReadOverEveryPlasmaColour) {
  const Picture sheet = make_sheet();
  demo3::Palette ramp{};
  demo3::genpal(ramp);
  const auto shown = [&](int entry) {
    const std::size_t at = static_cast<std::size_t>(entry % 256) * 3;
    return testing::cielab({ramp[at], ramp[at + 1], ramp[at + 2]});
  };
  for (const Logo& logo : {kLogos[0], kLogos[1], kLogos[2]}) {
    SCOPED_TRACE(logo.name);
    const std::set<int> values = values_in(sheet, logo.rect);
    ASSERT_TRUE(values.count(kPlasmaTones.face) && values.count(kPlasmaTones.outline));
    for (int plasma = 0; plasma < 256; ++plasma) {
      const auto face = shown(plasma + kPlasmaTones.face), outline = shown(plasma + kPlasmaTones.outline);
      EXPECT_GE(testing::delta_e76(face, shown(plasma)), 60) << "plasma " << plasma;
      EXPECT_GE(testing::delta_e76(face, outline), 35) << "plasma " << plasma;
    }
  }
}

// Over space the earth pixel is 0, so after n frames it holds n times the logo value: every such
// sum must be an entry the planet leaves alone and that shows against black, or 0 itself.
TEST(Sheet, LogoAddedOverTheEarthOnlyReachesBrightEntriesThePlanetLeavesFree) {
  const Picture sheet = make_sheet(), earth = make_earth();
  const std::set<int> used(earth.pixels.begin(), earth.pixels.end());
  for (const int v : values_in(sheet, kPitihanRect)) {
    for (int n = 1; n < 256; ++n) {
      const int sum = n * v % 256;
      if (sum == 0) continue;
      EXPECT_FALSE(used.count(sum)) << v << " x " << n << " reaches " << sum << ", a colour of the picture";
      EXPECT_GE(testing::luminance(earth.palette[static_cast<std::size_t>(sum)]), 25) << v << " x " << n;
    }
  }
  // A fixed star under the ink would start its pixel on an odd entry, into the picture's own colours.
  for (int j = 0; j < kPitihanRect.height; ++j) {
    for (int i = 0; i < kPitihanRect.width; ++i) {
      if (sheet.at(kPitihanRect.x + i, kPitihanRect.y + j) == 0) continue;
      ASSERT_EQ(earth.at(kPitihanX + i, kPitihanY + j), kSpace)
          << "under the logo's ink at " << kPitihanX + i << "," << kPitihanY + j;
    }
  }
}

// Frame after frame over space, a logo pixel of value v shows entry n·v mod 256. Over a whole cycle the
// logo may sit on space's black in at most one frame in 64, its mean change of colour may pass CIE76 25
// in at most one pair of frames in 32 (into and out of that black), and no value may turn its pixel
// more than about 1/32 of the way round the hue wheel in one frame (the palette's 6-bit steps add a
// little).
TEST(Sheet, LogoOverTheEarthCyclesItsColoursSmoothly) {
  const Picture sheet = make_sheet(), earth = make_earth();
  std::vector<int> logo;
  for (int y = kPitihanRect.y; y < kPitihanRect.y + kPitihanRect.height; ++y) {
    for (int x = kPitihanRect.x; x < kPitihanRect.x + kPitihanRect.width; ++x) {
      if (sheet.at(x, y) != 0) logo.push_back(sheet.at(x, y));
    }
  }
  const auto shown = [&](int entry) {
    return testing::cielab(earth.palette[static_cast<std::size_t>(entry % 256)]);
  };
  const auto hue = [](testing::Lab c) { return std::atan2(c.b, c.a) * 180 / std::numbers::pi; };
  constexpr int kCycle = 256;  // every value returns to its start by then
  int blank = 0, jumps = 0;
  for (int n = 0; n < kCycle; ++n) {
    double sum = 0;
    int on_space = 0;
    for (const int v : logo) {
      sum += testing::delta_e76(shown(n * v), shown((n + 1) * v));
      on_space += n * v % 256 == kSpace;
    }
    if (sum / static_cast<double>(logo.size()) > 25) ++jumps;
    if (on_space * 2 > static_cast<int>(logo.size())) ++blank;
  }
  EXPECT_LE(blank, kCycle / 64);
  EXPECT_LE(jumps, kCycle / 32);
  for (const int v : values_in(sheet, kPitihanRect)) {
    double widest = 0;
    for (int n = 1; n < kCycle; ++n) {
      if ((n + 1) * v % 256 == kSpace || n * v % 256 == kSpace) continue;
      widest = std::max(widest, std::abs(std::remainder(hue(shown((n + 1) * v)) - hue(shown(n * v)), 360.0)));
    }
    EXPECT_LE(widest, 1.25 * 360 / 32) << "degrees a frame for value " << v;
  }
}

TEST(Sheet, HalvedLogosStandOutOverTheThirdTeddyPicture) {
  const Picture sheet = make_sheet(), teddy3 = make_teddy_sunset();
  const Picture shown = third_picture_with_logos(teddy3, sheet);
  struct Placed {
    const char* name;
    SheetRect rect;
    int x, y;
  };
  for (const Placed& p : {Placed{"assembly", kAssemblyRect, kAssemblyX, kAssemblyY},
                          {"pitihan", kPitihanRect, kPitihanX, kPitihanY}}) {
    SCOPED_TRACE(p.name);
    std::set<int> overlay_entries;
    double logo_light = 0, beneath_light = 0;
    int count = 0;
    for (int j = 0; j < p.rect.height; ++j) {
      for (int i = 0; i < p.rect.width; ++i) {
        if (sheet.at(p.rect.x + i, p.rect.y + j) == 0) continue;
        const int entry = shown.at(p.x + i, p.y + j);
        overlay_entries.insert(entry);
        ASSERT_EQ(shown.palette[static_cast<std::size_t>(entry)], logo_colour(entry)) << "entry " << entry;
        logo_light += testing::luminance(shown.palette[static_cast<std::size_t>(entry)]);
        beneath_light += testing::luminance(teddy3.palette[teddy3.at(p.x + i, p.y + j)]);
        ++count;
      }
    }
    // The ramp is also the sun's and the banner's gold, so only under the logos must the picture leave
    // it alone; an entry outside it is the logo's alone, anywhere in the picture.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int entry = teddy3.at(x, y);
        const bool in_ramp = entry >= kLogoRampFirst && entry <= kLogoRampLast;
        const bool under = x >= p.x && x < p.x + p.rect.width && y >= p.y && y < p.y + p.rect.height;
        ASSERT_FALSE(overlay_entries.count(entry) && (under || !in_ramp))
            << "the picture uses entry " << entry << " of the logo at " << x << "," << y;
      }
    }
    EXPECT_GT(logo_light / count, 1.8 * beneath_light / count);
  }
}

}  // namespace
}  // namespace pictures
