// The bitmap sheet: logos only in their rectangles, in values that show over the plasma, the earth and the
// third teddy picture.
#include "sheet.h"

#include <gtest/gtest.h>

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
  for (int y = kPitihanY; y < kPitihanY + kPitihanRect.height; ++y) {
    for (int x = kPitihanX; x < kPitihanX + kPitihanRect.width; ++x) {
      ASSERT_LT(earth.at(x, y), kStarWhite)
          << "the logo's place in space holds more than dim stars at " << x << "," << y;
    }
  }
}

// Frame after frame over space, a logo pixel of value v shows entry n·v mod 256. Over a cycle of 16
// frames the logo's mean change of colour may jump past CIE76 25 only into and out of space's black.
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
  int jumps = 0;
  for (int n = 0; n < 16; ++n) {
    double sum = 0;
    for (const int v : logo) sum += testing::delta_e76(shown(n * v), shown((n + 1) * v));
    if (sum / static_cast<double>(logo.size()) > 25) ++jumps;
  }
  EXPECT_LE(jumps, 2);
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
        overlay_entries.insert(shown.at(p.x + i, p.y + j));
        ASSERT_GE(shown.at(p.x + i, p.y + j), kLogoRampFirst);
        ASSERT_LE(shown.at(p.x + i, p.y + j), kLogoRampLast);
        logo_light += testing::luminance(shown.palette[shown.at(p.x + i, p.y + j)]);
        beneath_light += testing::luminance(teddy3.palette[teddy3.at(p.x + i, p.y + j)]);
        ++count;
      }
    }
    for (int j = 0; j < p.rect.height; ++j) {
      for (int i = 0; i < p.rect.width; ++i) {
        ASSERT_FALSE(overlay_entries.count(teddy3.at(p.x + i, p.y + j)))
            << "the picture uses a logo colour at " << p.x + i << "," << p.y + j;
      }
    }
    EXPECT_GT(logo_light / count, 1.8 * beneath_light / count);
  }
}

}  // namespace
}  // namespace pictures
