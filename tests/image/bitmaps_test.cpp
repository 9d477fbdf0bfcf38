// The bitmaps: the start-up cut out of the sheet, the additive and the half-value overlay, and the
// exit when their buffers cannot be had.
#include "image/bitmaps.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "support/exit_status.h"

namespace demo3 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes the pixels by value and moves them in, so a test can pass a literal list or keep its own
// vector for comparison. They run row by row, width times height of them.
Bitmap bitmap_at(int x, int y, int width, int height, Bytes pixels) {
  Bitmap bitmap;
  bitmap.x = x;
  bitmap.y = y;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.pixels = std::move(pixels);
  return bitmap;
}

// Returns a reference, so the same helper sets a frame pixel and reads it back. It checks no
// bounds: an x past the row's end lands in the next row.
std::uint8_t& pixel(Frame& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// The byte is read as signed and halved toward zero: 128 is -128, giving -64, stored as 192, and
// 129 is -127, giving -63, stored as 193. An arithmetic right shift would round down instead,
// making 129 into 192 and 255 into 255 rather than 0. The sources 1 and 255 do write a 0 over the
// 77, so transparency depends on the source value, not on the halved one.
TEST(Bdraw, WritesHalfTheSignedValue) {
  const Bytes values = {1, 2, 127, 128, 129, 200, 254, 255};
  const Bytes written = {0, 1, 63, 192, 193, 228, 255, 0};
  Bitmap bitmap = bitmap_at(10, 5, 8, 1, values);
  Frame frame;
  frame.fill(77);

  bdraw(bitmap, frame);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pixel(frame, 10 + i, 5), written[i]) << "v = " << int(values[i]);
  }
  // The bitmap covers columns 10 to 17, so these are the pixels just outside either end.
  EXPECT_EQ(pixel(frame, 9, 5), 77);
  EXPECT_EQ(pixel(frame, 18, 5), 77);

  // Drawn again over its own result it is still.
  const Frame first = frame;
  bdraw(bitmap, frame);
  EXPECT_EQ(frame, first);
}

// Sums wrap in a byte: 200 + 100 = 300 is stored as 44, and 200 + 56 = 256 as 0. The third value,
// 56, begins the second row at (3, 5).
TEST(BdrawSpecial, AddsModulo256AndAccumulatesOnAFrameNotRedrawn) {
  Bitmap bitmap = bitmap_at(3, 4, 2, 2, {100, 1, 56, 255});
  Frame frame{};
  pixel(frame, 3, 4) = 200;
  pixel(frame, 4, 4) = 10;
  pixel(frame, 3, 5) = 200;
  pixel(frame, 4, 5) = 1;

  bdraw_special(bitmap, frame);
  EXPECT_EQ(pixel(frame, 3, 4), 44);
  EXPECT_EQ(pixel(frame, 4, 4), 11);
  EXPECT_EQ(pixel(frame, 3, 5), 0);
  EXPECT_EQ(pixel(frame, 4, 5), 0);

  // The second pass adds to what the first left: 44 + 100 = 144 and 0 + 255 = 255.
  bdraw_special(bitmap, frame);
  EXPECT_EQ(pixel(frame, 3, 4), 144);
  EXPECT_EQ(pixel(frame, 4, 5), 255);
}

TEST(BitmapDraws, ColourZeroLeavesTheFrameUntouched) {
  const std::pair<const char*, std::function<void(const Bitmap&, Frame&)>> draws[] = {
      {"bdraw", bdraw}, {"bdraw_special", bdraw_special}};
  for (const auto& [name, draw] : draws) {
    SCOPED_TRACE(name);
    Bitmap bitmap = bitmap_at(0, 0, 3, 1, {0, 9, 0});
    Frame frame;
    frame.fill(50);
    draw(bitmap, frame);
    EXPECT_EQ(pixel(frame, 0, 0), 50);
    // Over 50, the source 9 becomes 4 with bdraw and 59 with bdraw_special, so one check serves
    // both.
    EXPECT_NE(pixel(frame, 1, 0), 50);
    EXPECT_EQ(pixel(frame, 2, 0), 50);
  }
}

// A sheet where every pixel tells its place apart from its neighbours'.
std::uint8_t sheet_pixel(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 31); }

// Sheet values step by 7 per column and 31 per row, modulo 256, so a cut that is off by one column
// or one row mismatches at every pixel.
TEST(BitmapCut, CutsTheFourBitmapsFromColumnOneOfTheSheet) {
  Frame sheet;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) pixel(sheet, x, y) = sheet_pixel(x, y);
  }
  Bitmaps bitmaps;
  cut_bitmaps(sheet, bitmaps);

  struct Expected {
    const char* name;
    const Bitmap& bitmap;
    int width, height, sheet_row, x, y;
  };
  const Expected cuts[] = {
      {"presents", bitmaps.presents, 208, 51, 39, 50, 100},
      {"makers", bitmaps.makers, 215, 37, 1, 52, 100},
      {"assembly", bitmaps.assembly, 285, 16, 92, 17, 100},
      {"pitihan", bitmaps.pitihan, 241, 25, 110, 2, 2},
  };
  for (const Expected& e : cuts) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.bitmap.width, e.width);
    EXPECT_EQ(e.bitmap.height, e.height);
    EXPECT_EQ(e.bitmap.x, e.x);
    EXPECT_EQ(e.bitmap.y, e.y);
    // The size must be right before the loops below index the pixels, hence an assertion that
    // stops the test.
    ASSERT_EQ(e.bitmap.pixels.size(), static_cast<std::size_t>(e.width * e.height));
    // Mismatches are counted so that a misplaced cut reports one failure per bitmap, not
    // thousands.
    int wrong = 0;
    for (int j = 0; j < e.height; ++j) {
      for (int i = 0; i < e.width; ++i) {
        wrong +=
            e.bitmap.pixels[static_cast<std::size_t>(j) * e.width + i] != sheet_pixel(1 + i, e.sheet_row + j);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BitmapCut, BuffersThatCannotBeHadEndTheShow) {
#if defined(__SANITIZE_ADDRESS__)
  // The skip returns from the test here, so the huge request below is never made in such a build.
  GTEST_SKIP() << "AddressSanitizer ends the program at an allocation it cannot make instead of throwing";
#endif
  const Frame sheet{};
  Bitmap bitmap;
  // INT_MAX squared is about 4.6e18 bytes, more than an allocator can supply, so the failure does
  // not depend on the machine's free memory.
  const auto end =
      testing::end_of([&] { bload(bitmap, 0, 0, INT_MAX, INT_MAX, sheet.data(), 1, 0, kScreenWidth); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(end->message, "Ei tarpeeksi muistia bitmap-puskureille!\n");
  EXPECT_EQ(end->screen, MessageScreen::as_it_is);
}

}  // namespace
}  // namespace demo3
