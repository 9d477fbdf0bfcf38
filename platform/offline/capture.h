// The offline run of the show: the same core on a virtual clock, with no window and no sound
// device, writing a trace, frame dumps, the music and a video on request.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/cp437_console.h"
#include "platform/offline/video_settings.h"

namespace demo3 {

struct CaptureOptions {
  std::optional<std::int64_t> seed;  // instead of the calendar time
  std::string trace_path;
  long long frames = -1;  // stop after this many presents, as if a key was pressed
  double key_at_seconds = -1;  // a key is waiting from this virtual time on
  long long dump_frame = -1;  // present number (from 1) to write out
  std::filesystem::path dump_dir = ".";
  std::string wav_path;
  std::string video_path;  // container by extension: .mp4, .mkv, ...
  VideoSettings video;
  std::string contact_sheet_path;  // a PNG of the middle of each order position
  std::filesystem::path directory = ".";  // where the module and pictures are
  // A show still running after this much virtual time is stopped as by a key, and the capture fails;
  // a real module ends in a few minutes.
  double max_seconds = 3600;
  const std::atomic<bool>* stop_request = nullptr;  // when set, a key is waiting (a termination signal)
  std::vector<std::filesystem::path> data_directories;  // looked in, in order, for a file not in `directory`
  // How the show's code page 437 lines reach standard output: UTF-8 unless the program says otherwise.
  Cp437Console::Conversion console_text = cp437_to_utf8;
};

// Runs the show; answers its exit status. Console lines go to standard output, the capture's own
// messages to standard error. The outputs appear under their names only once all are complete.
int run_capture(const CaptureOptions& options, int show_argc = 1);

}  // namespace demo3
