// Each picture the screen shows, a present or a palette upload at a free tick, goes to the page as
// the frame's indices and its palette; the page's painter scales only the newest at each refresh.
#include "platform/web/web_display.h"

#include <cstdint>

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js).
void demo3_show_canvas(int shown);
void demo3_show_picture(const std::uint8_t* frame, const std::uint8_t* palette);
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
  if (graphics_) demo3_show_picture(frame_.data(), shown_palette_.data());
  pacer_.shown(tick);
}

}  // namespace demo3
