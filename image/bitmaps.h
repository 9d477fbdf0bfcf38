// The title and logo bitmaps: cut out of the sheet at start-up, then laid over scenes each frame,
// either added to the pixels below (bdraw_special) or replacing them by half their value (bdraw).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

struct Demo;

struct Bitmap {
  std::vector<std::uint8_t> pixels;  // width * height palette indices; 0 is transparent
  std::vector<std::uint8_t> save;    // receives each frame pixel that a draw covers
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float fx = 0.0F;
  float fy = 0.0F;
};

// Fills the record and cuts its pixels out of the source picture; a failed allocation ends the program.
void bload(Demo& demo, Bitmap& bitmap, int x, int y, float fx, float fy, int width, int height,
           const std::uint8_t* source, int source_column, int source_row, int source_row_length);
// The caller keeps the bitmap inside the frame: neither draw clips.
void bdraw_special(Bitmap& bitmap, Frame& frame);
void bdraw(Bitmap& bitmap, Frame& frame);

// Start-up: cuts presents, makers, assembly and pitihan out of the sheet in doublebuffer.
void cut_bitmaps(Demo& demo);

}  // namespace demo3
