// The show's 6x6 font: a strip of 91 cells cut from the font picture at start-up, and the glyph and
// line drawing that the credits use.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

inline constexpr int kGlyphSize = 6;
inline constexpr int kFontStripWidth = 546;
inline constexpr int kFontStripSize = kFontStripWidth * kGlyphSize;

// kGlyphSize rows of kFontStripWidth palette indices; cell n is columns 6n to 6n + 5.
using FontStrip = std::vector<std::uint8_t>;

// Start-up: decodes "FONTMAP.PCX" into the scratch picture and cuts the strip out of it; a missing
// file or a failed allocation ends the program.
void build_font_strip(FileSystem& files, Frame& scratch, FontStrip& fontmap);
// Draws the cell of code n (0..90) with its top-left pixel at (x, y); glyph pixels of 0 are transparent.
void font(const FontStrip& fontmap, Frame& frame, int x, int y, std::uint8_t n);
// One cell per character, 6 columns apart, no wrapping; the caller keeps the line inside the frame.
void string(const FontStrip& fontmap, Frame& frame, int x, int y, std::string_view s);

}  // namespace demo3
