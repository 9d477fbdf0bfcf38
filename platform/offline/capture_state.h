// What the offline layer's pieces share during one capture: the virtual clock, the trace, the
// present count, what makes a key count as waiting, the outputs being written and the progress line.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/offline/output_file.h"
#include "platform/offline/trace.h"
#include "platform/offline/virtual_clock.h"

namespace demo3 {

class ContactSheet;
class ProgressLine;
class SoundShowRecord;
class VideoFile;

// A capture without a video runs the show once; with one, twice side by side (see SoundShowRecord).
enum class ShowRun { alone, mixing, drawing };

struct CaptureState {
  ShowRun run = ShowRun::alone;
  SoundShowRecord* record = nullptr;  // in the mixing and the drawing run
  // The mixing run ends as by a key when the capture no longer needs it.
  std::atomic<bool> abandoned{false};
  VirtualClock clock;
  Trace trace;
  long long presents = 0;
  bool presented_since_poll = true;  // the first poll follows no poll, so it does not advance
  long long stop_after_presents = -1;
  std::int64_t key_at_ns = -1;
  std::int64_t time_cap_ns = -1;  // the show is stopped as by a key when it runs this long
  bool time_cap_reached = false;
  const std::atomic<bool>* stop_request = nullptr;  // a termination signal
  long long dump_frame = -1;
  std::filesystem::path dump_dir;
  OutputFiles outputs;
  VideoFile* video = nullptr;  // when --video asked for one, in the drawing run
  VideoFile* video_sound = nullptr;  // the same, in the mixing run
  ProgressLine* progress = nullptr;  // when standard error is a terminal
  ContactSheet* contact_sheet = nullptr;  // when --contact-sheet asked for one
  std::int64_t sound_frames = 0;  // of the music, rendered so far
  std::uint32_t wav_stream_bytes = 0;  // what a WAV that cannot seek back to its header states there
  std::string failure;  // a capture output that could not be written
};

}  // namespace demo3
