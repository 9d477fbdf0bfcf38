// The font picture: a glyph in every cell the credits need, ink only inside the cells, colours that show.
#include "font_picture.h"

#include <gtest/gtest.h>

#include <string_view>

#include "picture_checks.h"

namespace pictures {
namespace {

constexpr std::string_view kNeeded = "!.:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::vector<std::uint8_t> cell_pixels(const Picture& font, int code) {
  const CellPlace cell = cell_place(code);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) pixels.push_back(font.at(cell.x + x, cell.y + y));
  }
  return pixels;
}

bool inked(const std::vector<std::uint8_t>& cell) {
  return std::any_of(cell.begin(), cell.end(), [](std::uint8_t p) { return p != 0; });
}

TEST(FontPicture, CellsLieWhereTheStripIsCutFrom) {
  struct Case {
    int code, x, y;
  };
  for (const Case& c :
       {Case{0, 0, 0}, {32, 192, 0}, {47, 282, 0}, {48, 0, 6}, {58, 60, 6}, {65, 102, 6}, {90, 252, 6}}) {
    EXPECT_EQ(cell_place(c.code).x, c.x) << c.code;
    EXPECT_EQ(cell_place(c.code).y, c.y) << c.code;
  }
}

TEST(FontPicture, EveryNeededCharacterHasAGlyphAndSpaceIsBlank) {
  const Picture font = make_font_picture();
  for (const char c : kNeeded) EXPECT_TRUE(inked(cell_pixels(font, c))) << c;
  EXPECT_FALSE(inked(cell_pixels(font, ' ')));
}

TEST(FontPicture, DigitsAndLettersAreAllDifferent) {
  const Picture font = make_font_picture();
  for (std::size_t i = 0; i < kNeeded.size(); ++i) {
    for (std::size_t j = i + 1; j < kNeeded.size(); ++j) {
      EXPECT_NE(cell_pixels(font, kNeeded[i]), cell_pixels(font, kNeeded[j]))
          << kNeeded[i] << " and " << kNeeded[j];
    }
  }
}

// The credits set cells edge to edge, so each cell's last column and everything outside the bands
// (and the band ends past cells 47 and 90) must stay blank.
TEST(FontPicture, InkStaysInTheFirstFiveColumnsOfTheCells) {
  const Picture font = make_font_picture();
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (font.at(x, y) == 0) continue;
      const int band = y / kCellSize, code = x / kCellSize + band * kBandCells;
      ASSERT_LT(band, 2) << x << "," << y;
      ASSERT_LT(x / kCellSize, kBandCells) << x << "," << y;
      ASSERT_LE(code, kLastCell) << x << "," << y;
      ASSERT_LT(x % kCellSize, kCellSize - 1) << x << "," << y;
    }
  }
}

TEST(FontPicture, BackgroundIsBlackAndInkIsBright) {
  const Picture font = make_font_picture();
  EXPECT_EQ(font.palette[0], (Rgb{0, 0, 0}));
  for (const std::uint8_t p : font.pixels) {
    if (p == 0) continue;
    ASSERT_GE(testing::luminance(font.palette[p]), 30) << "entry " << int{p};
  }
}

}  // namespace
}  // namespace pictures
