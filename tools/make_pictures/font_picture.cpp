// The font picture: each glyph row has its own entry, so the palette gives the letters a warm sunset
// gradient.
#include "font_picture.h"

#include "colour.h"
#include "pixel_font.h"

namespace pictures {

Picture make_font_picture() {
  Picture picture;
  const Ramp rows = contiguous(1, kGlyphHeight);
  for (const char c : font_characters()) {
    const int code = static_cast<unsigned char>(c);
    if (code > kLastCell) continue;
    const CellPlace cell = cell_place(code);
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        if (glyph_pixel(c, x, y))
          picture.at(cell.x + x, cell.y + y) =
              static_cast<std::uint8_t>(rows.entries[static_cast<std::size_t>(y)]);
      }
    }
  }
  paint(picture.palette, rows, {hex(0xFFF4C0), hex(0xFFC850), hex(0xFF8A40), hex(0xE8506A)});
  return picture;
}

}  // namespace pictures
