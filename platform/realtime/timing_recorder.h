// What the measuring harness records of the real-time layer: every present, every audio buffer
// handed to the output and every change of the play status, on the steady clock. Kept in memory
// while the show runs and written out at its end, so that recording adds no file work to a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/realtime/retrace_pacer.h"

namespace demo3 {

class TimingRecorder {
 public:
  TimingRecorder();

  // Thread-safe, each of them.
  void presented(SteadyTime begin, SteadyTime end);
  void audio_delivered(SteadyTime when, std::int64_t frames, int sample_rate);
  void status_polled(SteadyTime when, const PlayStatus& status);
  void note(std::string line);

  // One event a line, times in nanoseconds of the steady clock (CLOCK_MONOTONIC on Linux):
  // `present <begin> <end>`, `audio <when> <frames> <rate>`, `status <when> <position> <row>` (only
  // when the position or row changed), and notes as given.
  bool write(const std::filesystem::path& path) const;

 private:
  enum class Kind : std::uint8_t { present, audio, status };
  struct Event {
    Kind kind;
    std::int64_t time;
    std::int64_t a;
    std::int64_t b;
  };
  void add(const Event& event);

  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> notes_;
  PlayStatus last_status_{};
  bool any_status_ = false;
};

}  // namespace demo3
