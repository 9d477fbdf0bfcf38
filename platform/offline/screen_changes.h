// Which retrace ticks become video frames: each tick at which the screen changed (a present or a
// palette upload), showing the last state of that tick; idle ticks hold the frame before them.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/platform.h"

namespace demo3 {

class ScreenChanges {
 public:
  using Sink = std::function<void(std::int64_t tick, const Frame& frame, const Palette& palette)>;
  explicit ScreenChanges(Sink sink) : sink_(std::move(sink)) {}

  // Ticks never go back: the virtual clock only moves forward.
  void palette_set(std::int64_t tick, const Palette& palette);
  void presented(std::int64_t tick, const Frame& frame);
  // Writes the last change and holds it up to the end tick, so the picture lasts as long as the sound.
  void finish(std::int64_t end_tick);

 private:
  // A change at a later tick closes the pending one, which goes out as it stood.
  void before_change(std::int64_t tick);
  void write_pending();

  Sink sink_;
  Frame frame_{};
  Palette palette_{};
  std::int64_t pending_tick_ = -1;
  std::int64_t written_tick_ = -1;
};

}  // namespace demo3
