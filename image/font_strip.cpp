// The font strip: the font picture holds its cells in two bands, which start-up lays side by side
// in one strip, so that a glyph is found by its code alone.
#include "image/font_strip.h"

#include <new>

#include "display/program_end.h"
#include "image/pcx.h"

namespace demo3 {
namespace {

// The font picture holds the cells in two bands of six rows: codes 0..47 on top, 48..90 below.
constexpr int kFirstBandWidth = 288;

}  // namespace

void build_font_strip(FileSystem& files, Frame& scratch, FontStrip& fontmap) {
  loadpcx(files, "FONTMAP.PCX", scratch);
  try {
    fontmap.assign(kFontStripSize, 0);
  } catch (const std::bad_alloc&) {
    // Printed as a line: the message's own line end and one more.
    throw ProgramEnd(1, "Fontmap Needs more memory, Damn!\n\n");
  }
  for (int r = 0; r < kGlyphSize; ++r) {
    for (int i = 0; i < kFontStripWidth; ++i) {
      int source = i < kFirstBandWidth ? r * kScreenWidth + i
                                       : (kGlyphSize + r) * kScreenWidth + (i - kFirstBandWidth);
      fontmap[r * kFontStripWidth + i] = scratch[source];
    }
  }
}

void font(const FontStrip& fontmap, Frame& frame, int x, int y, std::uint8_t n) {
  for (int r = 0; r < kGlyphSize; ++r) {
    for (int k = 0; k < kGlyphSize; ++k) {
      std::uint8_t p = fontmap[r * kFontStripWidth + kGlyphSize * n + k];
      if (p != 0) frame[(y + r) * kScreenWidth + x + k] = p;
    }
  }
}

void string(const FontStrip& fontmap, Frame& frame, int x, int y, std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    font(fontmap, frame, x + kGlyphSize * static_cast<int>(i), y, static_cast<std::uint8_t>(s[i]));
  }
}

}  // namespace demo3
