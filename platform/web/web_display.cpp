// Pictures are only marked shown as the show presents them; the scaling to the canvas waits for the
// browser's paint, so that of several frames within one refresh of the monitor only the last costs.
#include "platform/web/web_display.h"

#include "platform/common/vga_colour.h"

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js).
void demo3_show_canvas(int shown);
void demo3_picture_waiting();
void demo3_put_picture(const std::uint32_t* rgba, int width, int height, int first_row, int end_row,
                       int border_red, int border_green, int border_blue);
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
  shown_palette_ = palette_;
  palette_waiting_ = false;
  painted_ = false;
  if (graphics_) demo3_picture_waiting();
  pacer_.shown(tick);
}

void WebDisplay::paint(Size canvas) {
  if (!graphics_ || canvas.width <= 0 || canvas.height <= 0) return;
  bool kept = canvas == pixels_size_;
  if (painted_ && kept) return;
  if (!kept) {
    pixels_.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0);
    pixels_size_ = canvas;
  }
  // The scaler writes 0xAARRGGBB words; with red and blue swapped in its palette they are the canvas's
  // R, G, B, A bytes in the page's little-endian memory.
  Palette swapped = shown_palette_;
  for (std::size_t entry = 0; entry < swapped.size(); entry += 3)
    std::swap(swapped[entry], swapped[entry + 2]);
  RowSpan rows = scaler_.draw(frame_, swapped, pixels_.data(), canvas, canvas.width * 4, kept);
  painted_ = true;
  demo3_put_picture(pixels_.data(), canvas.width, canvas.height, rows.begin, rows.end,
                    vga_component_to_8bit(shown_palette_[0]), vga_component_to_8bit(shown_palette_[1]),
                    vga_component_to_8bit(shown_palette_[2]));
}

}  // namespace demo3
