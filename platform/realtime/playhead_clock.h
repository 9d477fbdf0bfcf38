// Which frame of the stream is leaving the speaker now, estimated from when the output took each
// buffer: frames handed over before the newest buffer, minus the device's latency, plus the time
// since that hand-over at the sample rate.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/realtime/retrace_pacer.h"

namespace demo3 {

class PlayheadClock {
 public:
  // latency_frames: how long a handed-over buffer waits before it is heard.
  void configure(int sample_rate, std::int64_t latency_frames);
  // Counting starts again at frame 0, for a newly attached stream.
  void restart();
  // The output took `frames` more frames at `when`; called as each buffer is handed over.
  void delivered(std::int64_t frames, SteadyTime when);
  // Thread-safe. `when` may lie a little ahead, as long as the frames to be heard then were handed
  // over. Never below an earlier answer since the restart, never negative, never past the frames
  // handed over.
  std::int64_t frame_at(SteadyTime when);
  // The frame frame_at answered last.
  std::int64_t last_answer();
  // When the frame will be heard, by the newest hand-over; nothing before the first.
  std::optional<SteadyTime> time_heard(std::int64_t frame);

 private:
  std::mutex mutex_;
  int sample_rate_ = 48000;
  std::int64_t latency_frames_ = 0;
  std::int64_t frames_before_newest_ = 0;
  std::int64_t frames_total_ = 0;
  SteadyTime newest_at_{};
  bool any_delivered_ = false;
  std::int64_t last_answer_ = 0;
};

// The time a status poll answers for: with a picture, the middle of the next frame's time on screen
// (the frame that poll is drawn into), otherwise now.
SteadyTime poll_answer_time(RetracePacer* pictures);

}  // namespace demo3
