// The title and logo bitmaps: cut out of the sheet at start-up, then laid over scenes each frame,
// either added to the pixels below (bdraw_special) or replacing them by half their value (bdraw).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

struct Bitmap {
  std::vector<std::uint8_t> pixels;  // width * height palette indices; 0 is transparent
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The four bitmaps of the sheet "KIVI.PCX".
struct Bitmaps {
  Bitmap presents;  // title of position 0
  Bitmap makers;  // title of position 2
  Bitmap assembly;  // title of position 1, and half-value over the third picture
  Bitmap pitihan;  // the logo over the last starfield and the third picture
};

// Fills the record and cuts its pixels out of the source picture; a failed allocation ends the program.
void bload(Bitmap& bitmap, int x, int y, int width, int height, const std::uint8_t* source, int source_column,
           int source_row, int source_row_length);
// The caller keeps the bitmap inside the frame: neither draw clips.
void bdraw_special(const Bitmap& bitmap, Frame& frame);
void bdraw(const Bitmap& bitmap, Frame& frame);

// Start-up: cuts presents, makers, assembly and pitihan out of the sheet.
void cut_bitmaps(const Frame& sheet, Bitmaps& bitmaps);

}  // namespace demo3
