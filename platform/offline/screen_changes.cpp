// The tick bookkeeping of the video: one frame per changed tick, the last state of each.
#include "platform/offline/screen_changes.h"

namespace demo3 {

void ScreenChanges::palette_set(std::int64_t tick, const Palette& palette) {
  before_change(tick);
  palette_ = palette;
}

void ScreenChanges::presented(std::int64_t tick, const Frame& frame) {
  before_change(tick);
  frame_ = frame;
}

void ScreenChanges::finish(std::int64_t end_tick) {
  write_pending();
  if (written_tick_ >= 0 && end_tick > written_tick_) {
    written_tick_ = end_tick;
    sink_(end_tick, frame_, palette_);
  }
}

void ScreenChanges::before_change(std::int64_t tick) {
  if (tick != pending_tick_) write_pending();
  pending_tick_ = tick;
}

void ScreenChanges::write_pending() {
  if (pending_tick_ < 0) return;
  sink_(pending_tick_, frame_, palette_);
  written_tick_ = pending_tick_;
  pending_tick_ = -1;
}

}  // namespace demo3
