// The glyph table and the text masks made from it.
#include "pixel_font.h"

#include <algorithm>
#include <array>
#include <string>

namespace pictures {

namespace {

// Draws text as two-level masks from a constant table of small glyphs, and enlarges or thickens
// such masks. text_mask asks glyph_pixel for each pixel, and glyph_pixel looks the character up
// through find_glyph, so a character the table lacks ends up as a blank. smooth_scale and embolden
// take a finished mask and return a new one, so they can be chained in either order, though the
// results differ.
struct Glyph {
  char code;
  // Top row first, each a string of kGlyphWidth characters; glyph_pixel indexes them without
  // looking at their length.
  std::array<const char*, kGlyphHeight> rows;
};

// Sorted by code; '#' is ink.
constexpr Glyph kGlyphs[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", "....."}},
    {'\'', {"..#..", "..#..", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", "..#..", "..#..", "..#..", "...#."}},
    {')', {".#...", "..#..", "..#..", "..#..", "..#..", ".#..."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#.."}},
    {',', {".....", ".....", ".....", ".....", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'/', {"....#", "...#.", "..#..", "..#..", ".#...", "#...."}},
    {'0', {".###.", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", "..#..", "..#.."}},
    {'8', {".###.", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", ".###."}},
    {':', {".....", "..#..", ".....", ".....", "..#..", "....."}},
    {';', {".....", "..#..", ".....", ".....", "..#..", ".#..."}},
    {'=', {".....", ".....", "#####", ".....", "#####", "....."}},
    {'?', {".###.", "#...#", "...#.", "..#..", ".....", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "###..", "#..#.", "#...#", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#..#.", "#...#"}},
    {'S', {".####", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", ".#.#.", "..#..", "..#..", ".#.#.", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "...#.", "..#..", ".#...", "#....", "#####"}},
};

// Tries the entries one by one for an exact match, so it does not rely on the table's order. There
// are capitals only: 'a' gives null.
const Glyph* find_glyph(char c) {
  const auto it =
      std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [c](const Glyph& g) { return g.code == c; });
  return it == std::end(kGlyphs) ? nullptr : it;
}

// A blank glyph still takes room in proportional text: a word space.
constexpr int kSpaceWidth = 3;

}  // namespace

// The string is built from the table on the first call and kept in a static, because the returned
// view points into it and must stay valid after the return.
std::string_view font_characters() {
  static const std::string characters = [] {
    std::string s;
    for (const Glyph& g : kGlyphs) s += g.code;
    return s;
  }();
  return characters;
}

// x must be 0 to 4 and y 0 to 5: once a glyph is found, its rows are indexed unchecked.
bool glyph_pixel(char c, int x, int y) {
  const Glyph* g = find_glyph(c);
  return g != nullptr && g->rows[static_cast<std::size_t>(y)][x] == '#';
}

Mask text_mask(std::string_view text) {
  struct Span {
    char c;
    int first, width;
  };
  std::vector<Span> spans;
  int total = 0;
  for (const char c : text) {
    // Both start outside the glyph on the wrong side, so the first inked pixel replaces both, and
    // last still below 0 means no ink at all.
    int first = kGlyphWidth, last = -1;
    for (int x = 0; x < kGlyphWidth; ++x) {
      for (int y = 0; y < kGlyphHeight; ++y) {
        if (glyph_pixel(c, x, y)) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    // A character without a glyph takes the room of a space. With the gap on either side, a space
    // sets words 1 + 3 + 1 = 5 columns apart.
    const Span span = last < 0 ? Span{c, 0, kSpaceWidth} : Span{c, first, last - first + 1};
    // The gap is counted before each glyph but the first, so an empty text gives a mask of width
    // 0.
    total += (spans.empty() ? 0 : 1) + span.width;
    spans.push_back(span);
  }
  Mask mask(total, kGlyphHeight);
  int left = 0;
  for (const Span& s : spans) {
    for (int x = 0; x < s.width; ++x) {
      for (int y = 0; y < kGlyphHeight; ++y) {
        if (glyph_pixel(s.c, s.first + x, y)) mask.set(left + x, y);
      }
    }
    // Must advance by the same widths and gaps as total above, since Mask::set does not check its
    // bounds.
    left += s.width + 1;
  }
  return mask;
}

// Both factors must be 1 or more, as they divide. Each target pixel takes the ink of the source
// pixel it falls in, or is filled as part of a notch. At 2 by 2 nothing is filled, the corner
// distance being at least 0.25 + 0.25 = 0.5.
Mask smooth_scale(const Mask& source, int scale_x, int scale_y) {
  Mask out(source.width * scale_x, source.height * scale_y);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const int cx = x / scale_x, cy = y / scale_y;
      // Position inside the source pixel, 0..1 from its left and top edges.
      const double u = (x % scale_x + 0.5) / scale_x, v = (y % scale_y + 0.5) / scale_y;
      const int hx = u < 0.5 ? -1 : 1, vy = v < 0.5 ? -1 : 1;  // towards the nearest corner
      // The distances to the nearest side edge and the nearest top or bottom edge, added; below
      // 0.5 they cut a triangle off the corner. At 4 by 4 the corner pixel has 0.125 + 0.125 =
      // 0.25 and can be filled, while the one beside it has 0.375 + 0.125 = 0.5 and cannot.
      const double corner_distance = (hx < 0 ? u : 1 - u) + (vy < 0 ? v : 1 - v);
      // Neighbours beyond the mask's edge read as no ink, so border pixels need no case of their
      // own.
      const bool side = source.get(cx + hx, cy), vertical = source.get(cx, cy + vy);
      const bool far_side = source.get(cx - hx, cy), far_vertical = source.get(cx, cy - vy);
      // The scale2x rule, on a triangle instead of a quarter: fill the notch between two strokes that
      // meet diagonally. Square corners stay square, so B and D keep their shoulders.
      const bool notch = corner_distance < 0.5 && side && vertical && !far_side && !far_vertical;
      if (source.get(cx, cy) || notch) out.set(x, y);
    }
  }
  return out;
}

// A target pixel is inked if the source has ink there or up to extra columns to its left: with
// extra 1, a stroke in column 2 fills columns 2 and 3. Gaps of extra columns or fewer between
// strokes close, among them text_mask's single blank column unless the mask is scaled up first.
Mask embolden(const Mask& source, int extra) {
  Mask out(source.width + extra, source.height);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      for (int d = 0; d <= extra; ++d) {
        // x - d can fall left of the source or past its right edge; get answers false for both.
        if (source.get(x - d, y)) out.set(x, y);
      }
    }
  }
  return out;
}

}  // namespace pictures
