// "FONTMAP.PCX": the 6x6 font cells in two bands of six rows, glyph pixels shaded from top to bottom.
#pragma once

#include "picture.h"

namespace pictures {

inline constexpr int kCellSize = 6;
inline constexpr int kBandCells = 48;  // cells 0..47 in band 0, 48..90 in band 1
inline constexpr int kLastCell = 90;

struct CellPlace {
  int x, y;
};
// Where the cell of character code n lies in the font picture.
constexpr CellPlace cell_place(int n) {
  return n < kBandCells ? CellPlace{kCellSize * n, 0} : CellPlace{kCellSize * (n - kBandCells), kCellSize};
}

Picture make_font_picture();

}  // namespace pictures
