// The credits of position 25: the font strip cut at start-up, the glyph and line drawing, and the one
// frame of seven lines that is faded in from black and then stays until the end of the show.
#include "image/credits.h"

#include <new>

#include "demo/demo3.h"
#include "demo/entry.h"
#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "image/pcx.h"
#include "music/sound_system.h"

namespace demo3 {
namespace {

// The font picture holds the cells in two bands of six rows: codes 0..47 on top, 48..90 below.
constexpr int kFirstBandWidth = 288;

struct CreditLine {
  int x;
  int y;
  std::string_view text;
};

// The leading blanks are drawn as space cells and indent the names.
constexpr CreditLine kCreditLines[] = {
    {3, 10, " KREETS:"},
    {3, 20, "RED GECKO"},
    {3, 30, "  TOLVAN"},
    {3, 40, "    QUASTOR"},
    {20, 100, "DO NOT TAKE IT SERIOUSLY!"},
    {20, 140, "WE DID NOT HARM ANIMALS!"},
    {100, 170, "IF IT REALLY MATTERS."},
};

}  // namespace

void build_font_strip(Demo& demo) {
  loadpcx(demo, "FONTMAP.PCX", demo.doublebuffer);
  try {
    demo.fontmap.assign(kFontStripSize, 0);
  } catch (const std::bad_alloc&) {
    // Printed as a line: the message's own line end and one more.
    fail(demo, "Fontmap Needs more memory, Damn!\n\n");
  }
  const Frame& picture = demo.doublebuffer;
  for (int r = 0; r < kGlyphSize; ++r) {
    for (int i = 0; i < kFontStripWidth; ++i) {
      int source = i < kFirstBandWidth ? r * kScreenWidth + i
                                       : (kGlyphSize + r) * kScreenWidth + (i - kFirstBandWidth);
      demo.fontmap[r * kFontStripWidth + i] = picture[source];
    }
  }
}

void font(const std::vector<std::uint8_t>& fontmap, Frame& frame, int x, int y, std::uint8_t n) {
  for (int r = 0; r < kGlyphSize; ++r) {
    for (int k = 0; k < kGlyphSize; ++k) {
      std::uint8_t p = fontmap[r * kFontStripWidth + kGlyphSize * n + k];
      if (p != 0) frame[(y + r) * kScreenWidth + x + k] = p;
    }
  }
}

void string(const std::vector<std::uint8_t>& fontmap, Frame& frame, int x, int y, std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    font(fontmap, frame, x + kGlyphSize * static_cast<int>(i), y, static_cast<std::uint8_t>(s[i]));
  }
}

void credits_scene(Demo& demo) {
  if (demo.picture_state != 2) return;
  demo.picture_state = 0;
  loadpal(demo, "fontmap.pcx", demo.ramp_pal);
  clear(demo.doublebuffer);
  // The palette on screen is still black from the fade before, so this present shows nothing.
  present_frame(demo);
  setpal(demo, demo.ramp_pal);
  for (const CreditLine& line : kCreditLines)
    string(demo.fontmap, demo.doublebuffer, line.x, line.y, line.text);
  present_frame(demo);
  fadetopalette(demo, demo.black_pal, demo.ramp_pal);
  update_info(demo);
}

}  // namespace demo3
