// Our own 5x6 capital font: one table feeds the credits font picture, the sheet's logos and the
// labels of the capture's contact sheet.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pictures {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 6;

// Every character the font draws, in code order.
std::string_view font_characters();
// Whether pixel (x, y) of the glyph is set; characters without a glyph are blank.
bool glyph_pixel(char c, int x, int y);

// A two-level picture: 1 for ink, 0 for none; reads outside it are 0.
struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;

  Mask(int w, int h) : width(w), height(h), bits(static_cast<std::size_t>(w * h), 0) {}
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<std::size_t>(y * width + x)] != 0;
  }
  void set(int x, int y) { bits[static_cast<std::size_t>(y * width + x)] = 1; }
};

// The text set in proportion: each glyph trimmed to its inked columns, one blank column between glyphs.
Mask text_mask(std::string_view text);
// The mask enlarged by whole factors, the notches of its stair-steps filled to diagonals, by sampling
// each target pixel against the neighbourhood of its source pixel.
Mask smooth_scale(const Mask& source, int scale_x, int scale_y);
// Every stroke widened by `extra` pixels to the right, the mask as much wider: a bold weight.
Mask embolden(const Mask& source, int extra);

}  // namespace pictures
