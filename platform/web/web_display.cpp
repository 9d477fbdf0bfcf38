// The frame goes through the palette to RGBA here; the page scales it by whole pixels, then to the
// 4:3 picture rectangle, with palette entry 0 around it as the monitor's border.
#include "platform/web/web_display.h"

#include "platform/common/screen_geometry.h"
#include "platform/common/vga_colour.h"

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js).
void demo3_show_canvas(int shown);
int demo3_canvas_width();
int demo3_canvas_height();
void demo3_draw(const std::uint8_t* rgba, int x, int y, int width, int height, int upscale_width,
                int upscale_height, int border_red, int border_green, int border_blue);
}

bool WebDisplay::set_mode(int mode) {
  graphics_ = mode == kGraphicsMode;
  demo3_show_canvas(graphics_ ? 1 : 0);
  if (graphics_) {
    // Entering the mode clears video memory.
    frame_.fill(0);
    show();
  }
  return true;
}

void WebDisplay::set_palette(const Palette& palette) {
  palette_ = palette;
  palette_waiting_ = true;
  if (pacer_.tick_is_free()) show();
}

void WebDisplay::PaintingClock::sleep_until(SteadyTime when) {
  WebPaceClock::sleep_until(when);
  if (display_.palette_waiting_ && display_.pacer_.tick_is_free()) display_.show();
}

void WebDisplay::wait_retrace() { pacer_.wait_retrace(); }

void WebDisplay::present(const Frame& frame) {
  pacer_.before_show();
  frame_ = frame;
  show();
  // A show slower than the retrace never waits; the page still needs its turns to paint and play.
  clock_.yield_if_busy();
}

void WebDisplay::show() {
  std::int64_t tick = pacer_.current_tick();
  redraw();
  palette_waiting_ = false;
  pacer_.shown(tick);
}

void WebDisplay::redraw() {
  if (!graphics_) return;
  for (int i = 0; i < kFrameSize; ++i) {
    const std::uint8_t* colour = &palette_[frame_[i] * 3];
    for (int c = 0; c < 3; ++c) rgba_[i * 4 + c] = vga_component_to_8bit(colour[c]);
    rgba_[i * 4 + 3] = 255;
  }
  Rect picture = picture_rect({demo3_canvas_width(), demo3_canvas_height()});
  Size upscale = upscale_size({picture.width, picture.height});
  demo3_draw(rgba_.data(), picture.x, picture.y, picture.width, picture.height, upscale.width, upscale.height,
             vga_component_to_8bit(palette_[0]), vga_component_to_8bit(palette_[1]),
             vga_component_to_8bit(palette_[2]));
}

}  // namespace demo3
