// The font strip: its two bands laid side by side, and glyph transparency.
#include "image/font_strip.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/exit_status.h"
#include "support/fake_platform.h"
#include "support/font_fixture.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::cell_column;
using testing::cell_row;

constexpr int at(int x, int y) { return y * kScreenWidth + x; }

// The pattern yields 1 to 250 and never the transparent 0, so each pixel of a glyph must show up
// when it is drawn on a black frame.
TEST(FontStrip, TakesTwoBandsOfTheTopTwelveRows) {
  Frame picture;
  picture.fill(0xEE);  // never read: rows 12 on, and columns 258 on in the lower band
  for (int y = 0; y < 12; ++y) {
    // The upper band holds codes 0 to 47, 48 cells of 6 columns, which is 288. The lower holds
    // codes 48 to 90, 43 cells, which is 258.
    for (int x = 0; x < (y < 6 ? 288 : 258); ++x)
      picture[at(x, y)] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
  }
  testing::FakePlatform fake;
  fake.files["FONTMAP.PCX"] = testing::pcx_file(picture, Palette{});
  Frame scratch{};
  FontStrip fontmap;
  build_font_strip(fake, scratch, fontmap);
  // 91 cells of 6 by 6 pixels: 91 * 36 = 3276.
  ASSERT_EQ(fontmap.size(), 3276U);
  // The picture is decoded into the scratch frame, which the caller gets back holding it.
  EXPECT_EQ(scratch, picture);

  for (int n = 0; n <= 90; ++n) {
    SCOPED_TRACE(n);
    Frame frame{};
    font(fontmap, frame, 100, 50, static_cast<std::uint8_t>(n));
    for (int r = 0; r < 6; ++r) {
      for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(frame[at(100 + k, 50 + r)], picture[at(cell_column(n) + k, cell_row(n) + r)])
            << r << "," << k;
      }
    }
    // Exactly 36 pixels may differ from black, so a glyph that spills outside its cell fails here
    // even when its own pixels are right.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), kFrameSize - 36);
  }
}

TEST(FontStrip, MissingFontPictureEndsTheShow) {
  testing::FakePlatform fake;
  Frame scratch{};
  FontStrip fontmap;
  const auto end = testing::end_of([&] { build_font_strip(fake, scratch, fontmap); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->message, "O-ou: Tiedostoa ei l\x94ydy!\n");
}

TEST(FontStrip, GlyphPixelsOfZeroLeaveTheFrameAlone) {
  FontStrip strip(kFontStripSize, 0);
  for (int r = 0; r < 6; ++r) {
    // A checkerboard glyph in the cell of 'A', which starts at column 6 * 65 = 390 of the strip.
    // Strip rows are kFontStripWidth apart.
    for (int k = 0; k < 6; ++k) strip[r * kFontStripWidth + 6 * 'A' + k] = (r + k) % 2 == 0 ? 5 : 0;
  }
  Frame frame;
  frame.fill(7);
  string(strip, frame, 10, 20, "AA");
  for (int r = 0; r < 6; ++r) {
    // The glyphs stand 6 columns apart. As 6 is even, the checkerboard runs on unbroken into the
    // second one and a single parity rule covers all 12 columns.
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(frame[at(10 + k, 20 + r)], (r + k) % 2 == 0 ? 5 : 7) << r << "," << k;
  }
  // Each glyph has 18 set pixels, so two make 36. The empty string below must leave that count as
  // it is.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 5), 36);
  string(strip, frame, 10, 40, "");
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 5), 36);
}

}  // namespace
}  // namespace demo3
