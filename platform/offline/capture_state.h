// What the offline layer's pieces share during one capture: the virtual clock, the trace, the
// present count, the moment from which a key counts as waiting, and the video being written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/offline/trace.h"
#include "platform/offline/virtual_clock.h"

namespace demo3 {

class VideoFile;

struct CaptureState {
  VirtualClock clock;
  Trace trace;
  long long presents = 0;
  bool presented_since_poll = true;  // the first poll follows no poll, so it does not advance
  long long stop_after_presents = -1;
  std::int64_t key_at_ns = -1;
  long long dump_frame = -1;
  std::filesystem::path dump_dir;
  VideoFile* video = nullptr;  // when --video asked for one
  std::string failure;  // a capture output that could not be written
};

}  // namespace demo3
