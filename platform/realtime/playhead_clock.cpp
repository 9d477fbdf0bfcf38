// The estimate moves smoothly between hand-overs; clamping keeps a late or early buffer from
// making the music's position jump backwards.
#include "platform/realtime/playhead_clock.h"

#include <algorithm>

namespace demo3 {

void PlayheadClock::configure(int sample_rate, std::int64_t latency_frames) {
  std::lock_guard lock(mutex_);
  sample_rate_ = sample_rate;
  latency_frames_ = latency_frames;
}

// The rate and latency survive; newest_at_ may stay stale because nothing reads it while
// any_delivered_ is false.
void PlayheadClock::restart() {
  std::lock_guard lock(mutex_);
  frames_before_newest_ = 0;
  frames_total_ = 0;
  any_delivered_ = false;
  last_answer_ = 0;
}

void PlayheadClock::delivered(std::int64_t frames, SteadyTime when) {
  std::lock_guard lock(mutex_);
  // Taken before the total grows, so it is the newest buffer's first frame: a second buffer of
  // 4096 leaves 4096 here and 8192 in total.
  frames_before_newest_ = frames_total_;
  frames_total_ += frames;
  newest_at_ = when;
  any_delivered_ = true;
}

SteadyTime poll_answer_time(RetracePacer* pictures) {
  return pictures != nullptr ? pictures->next_frame_midpoint() : std::chrono::steady_clock::now();
}

std::int64_t PlayheadClock::frame_at(SteadyTime when) {
  std::lock_guard lock(mutex_);
  if (!any_delivered_) return last_answer_;
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when - newest_at_).count();
  // With 4096 frames before, latency 1024 and 10 ms elapsed at 48000 Hz: 4096 - 1024 + 480 = 3552.
  std::int64_t estimate = frames_before_newest_ - latency_frames_ + since * sample_rate_ / 1'000'000'000;
  // The floor starts at 0, which hides negative estimates while the first buffer waits out the
  // latency.
  last_answer_ = std::max(last_answer_, std::min(estimate, frames_total_));
  return last_answer_;
}

std::int64_t PlayheadClock::last_answer() {
  std::lock_guard lock(mutex_);
  return last_answer_;
}

std::optional<SteadyTime> PlayheadClock::time_heard(std::int64_t frame) {
  std::lock_guard lock(mutex_);
  if (!any_delivered_) return std::nullopt;
  // Rounded up: the first nanosecond at which frame_at answers this frame.
  std::int64_t scaled = (frame - frames_before_newest_ + latency_frames_) * 1'000'000'000;
  // Division truncates towards zero, so only a positive remainder needs the extra one: one frame
  // at 48000 Hz gives 20833 + 1 ns.
  std::int64_t ns = scaled / sample_rate_ + (scaled % sample_rate_ > 0 ? 1 : 0);
  return newest_at_ + std::chrono::nanoseconds(ns);
}

}  // namespace demo3
