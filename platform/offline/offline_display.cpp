// The capture's display device: every call traced, every present and retrace wait a tick of the clock.
#include "platform/offline/offline_display.h"

#include "platform/offline/contact_sheet.h"
#include "platform/offline/frame_dump.h"
#include "platform/offline/video_file.h"

namespace demo3 {

bool OfflineDisplay::set_mode(int mode) {
  state_.trace.line("mode " + std::to_string(mode));
  // The adapter's default colour table is never seen: the show uploads its own right away.
  if (mode == kGraphicsMode) {
    palette_.fill(0);
    palette_shown(palette_);
  }
  return true;
}

void OfflineDisplay::set_palette(const Palette& palette) {
  palette_ = palette;
  if (state_.trace.is_open()) state_.trace.line("setpal " + crc32_hex(palette.data(), palette.size()));
  palette_shown(palette);
}

void OfflineDisplay::palette_shown(const Palette& palette) {
  std::int64_t tick = state_.clock.retrace_tick();
  if (state_.video != nullptr) state_.video->palette_set(tick, palette);
  if (state_.contact_sheet != nullptr) state_.contact_sheet->palette_set(tick, palette);
}

void OfflineDisplay::wait_retrace() {
  state_.clock.to_next_retrace();
  state_.trace.line("waitsync");
}

void OfflineDisplay::present(const Frame& frame) {
  state_.clock.to_next_retrace();
  ++state_.presents;
  state_.presented_since_poll = true;
  if (state_.trace.is_open()) state_.trace.line("present " + crc32_hex(frame.data(), frame.size()));
  if (state_.video != nullptr) state_.video->presented(state_.clock.retrace_tick(), frame);
  if (state_.contact_sheet != nullptr) state_.contact_sheet->presented(state_.clock.retrace_tick(), frame);
  if (state_.presents == state_.dump_frame) {
    std::string error;
    if (!dump_frame(state_.outputs, state_.dump_dir, state_.presents, frame, palette_, error))
      state_.failure = error;
  }
}

}  // namespace demo3
