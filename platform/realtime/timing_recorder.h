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

class MusicStream;

// One buffer as an output hands it to its device (or, for the silent output, renders it).
struct HandedAudio {
  SteadyTime when;
  std::int64_t frames;
  int sample_rate;
  int channels;
  const std::int16_t* samples;  // interleaved
  const MusicStream* stream;  // null while no song is attached; the buffer is its newest frames
};

class TimingRecorder {
 public:
  TimingRecorder();

  // Thread-safe, each of them.
  void presented(SteadyTime begin, SteadyTime end);
  // Called on the audio thread, after the buffer was rendered.
  void audio_delivered(const HandedAudio& buffer);
  void status_polled(SteadyTime when, const PlayStatus& status);
  void note(std::string line);

  // One event a line, times in nanoseconds of the steady clock (CLOCK_MONOTONIC on Linux):
  // `present <begin> <end>`, `audio <when> <frames> <rate> <first stream frame, or -1 without a
  // song>`, `status <when> <position> <row>` (only when the position or row changed),
  // `song <stream frame> <position> <row>` where each row begins in the stream,
  // `first-sound <stream frame>` for the song's first frame that is not silence, and notes as given.
  bool write(const std::filesystem::path& path) const;

 private:
  enum class Kind : std::uint8_t { present, audio, status, song, first_sound };
  struct Event {
    Kind kind;
    std::int64_t time;
    std::int64_t a;
    std::int64_t b;
    std::int64_t c;
  };
  void add(const Event& event);

  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> notes_;
  PlayStatus last_status_{};
  bool any_status_ = false;
  // Audio thread only.
  PlayStatus song_status_{};
  bool song_started_ = false;
  bool sound_found_ = false;
};

}  // namespace demo3
