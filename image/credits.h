// The credits of the show's last scene: a 6x6 font strip cut from the font picture, and the
// seven lines drawn with it and faded in from black.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

struct Demo;

inline constexpr int kGlyphSize = 6;
inline constexpr int kFontStripWidth = 546;
inline constexpr int kFontStripSize = kFontStripWidth * kGlyphSize;

// Start-up: decodes the font picture into doublebuffer and cuts the strip into demo.fontmap.
void build_font_strip(Demo& demo);
// Draws the cell of code n (0..90) with its top-left pixel at (x, y); glyph pixels of 0 are transparent.
void font(const std::vector<std::uint8_t>& fontmap, Frame& frame, int x, int y, std::uint8_t n);
// One cell per character, 6 columns apart, no wrapping; the caller keeps the line inside the frame.
void string(const std::vector<std::uint8_t>& fontmap, Frame& frame, int x, int y, std::string_view s);
// The scene of order position 25.
void credits_scene(Demo& demo);

}  // namespace demo3
