// The four bitmaps laid over the plasma, the starfield and the last picture: their cut from the
// sheet at start-up and the two overlay draws, where colour 0 is transparent.
#include "image/bitmaps.h"

#include <cstddef>
#include <new>

#include "display/program_end.h"

namespace demo3 {
namespace {

// Visits every pixel row by row; where the bitmap is opaque, the blend of the frame pixel with the
// bitmap's value takes its place. Transparent pixels are written back unchanged, so the choice is a
// select of whole bytes, which the compilers vectorise for SSE2 and WebAssembly alike.
template <typename Blend>
void draw_opaque(const Bitmap& bitmap, Frame& frame, Blend blend) {
  // Held in locals: a byte store could otherwise alias the record's fields and stop vectorisation.
  const std::size_t width = static_cast<std::size_t>(bitmap.width);
  const int height = bitmap.height;
  for (int j = 0; j < height; ++j) {
    const std::uint8_t* pixels = &bitmap.pixels[j * width];
    std::uint8_t* below = &frame[static_cast<std::size_t>(bitmap.y + j) * kScreenWidth + bitmap.x];
    for (std::size_t i = 0; i < width; ++i) {
      const std::uint8_t v = pixels[i];
      const std::uint8_t old = below[i];
      const std::uint8_t blended = blend(old, v);
      below[i] = v != 0 ? blended : old;
    }
  }
}

struct Cut {
  Bitmap Bitmaps::*bitmap;
  int width;
  int height;
  int sheet_row;
  int x;
  int y;
};

// Every bitmap starts at column 1 of the sheet; its column 0 and row 0 are never used.
constexpr int kSheetColumn = 1;
constexpr Cut kCuts[] = {
    {&Bitmaps::presents, 208, 51, 39, 50, 100},
    {&Bitmaps::makers, 215, 37, 1, 52, 100},
    {&Bitmaps::assembly, 285, 16, 92, 17, 100},
    {&Bitmaps::pitihan, 241, 25, 110, 2, 2},
};

}  // namespace

void bload(Bitmap& bitmap, int x, int y, int width, int height, const std::uint8_t* source, int source_column,
           int source_row, int source_row_length) {
  bitmap.x = x;
  bitmap.y = y;
  bitmap.width = width;
  bitmap.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  try {
    bitmap.pixels.resize(size);
  } catch (const std::bad_alloc&) {
    throw ProgramEnd(1, "Ei tarpeeksi muistia bitmap-puskureille!\n");
  }
  for (int j = 0; j < height; ++j) {
    const std::uint8_t* from =
        source + static_cast<std::size_t>(source_row + j) * source_row_length + source_column;
    for (int i = 0; i < width; ++i) bitmap.pixels[static_cast<std::size_t>(j) * width + i] = from[i];
  }
}

void bdraw_special(const Bitmap& bitmap, Frame& frame) {
  draw_opaque(bitmap, frame,
              [](std::uint8_t below, std::uint8_t v) { return static_cast<std::uint8_t>(below + v); });
}

void bdraw(const Bitmap& bitmap, Frame& frame) {
  // The pixel taken as a signed byte, halved toward zero: 255 (-1) gives 0, 129 (-127) gives 193.
  draw_opaque(bitmap, frame, [](std::uint8_t, std::uint8_t v) {
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(v) / 2);
  });
}

void cut_bitmaps(const Frame& sheet, Bitmaps& bitmaps) {
  for (const Cut& cut : kCuts) {
    bload(bitmaps.*cut.bitmap, cut.x, cut.y, cut.width, cut.height, sheet.data(), kSheetColumn, cut.sheet_row,
          kScreenWidth);
  }
}

}  // namespace demo3
