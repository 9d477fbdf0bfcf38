// demo3-capture: renders the show offline on a virtual clock, deterministically and faster than
// real time, to a trace, frame dumps, a WAV of the music and a video file.
#include <CLI/CLI.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <new>

#include "platform/common/standard_descriptors.h"
#include "platform/common/termination_signals.h"
#include "platform/offline/capture.h"
#include "platform/offline/output_file.h"

namespace {

const CLI::Validator kFiniteSeconds(
    [](const std::string& text) {
      double value = 0;
      return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= 0
                 ? std::string()
                 : "not a number of seconds, 0 or more: " + text;
    },
    "SECONDS");

}  // namespace

int main(int argc, char** argv) {
  demo3::open_closed_standard_descriptors();
  demo3::CaptureOptions options;
  std::int64_t seed = 0;
  CLI::App app{
      "Renders the show offline, in the current directory's module and pictures, on a virtual\n"
      "clock of 70.086 retraces a second. The same seed and files give the same trace, frames,\n"
      "sound and video, byte for byte. Frames are numbered by present, from 1. Each file appears\n"
      "under its name only once the capture has written all of them."};
  auto* seed_option = app.add_option("--seed", seed, "Random seed (instead of the calendar time)")
                          ->check(CLI::Range(std::int64_t{0}, std::int64_t{0xFFFFFFFF}));
  app.add_option("--trace", options.trace_path, "Write the event trace to FILE");
  app.add_option("--frames", options.frames, "Stop after K presents, then end as if a key was pressed")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--key-at", options.key_at_seconds, "A key is waiting from this virtual time on (seconds)")
      ->check(kFiniteSeconds);
  app.add_option("--max-time", options.max_seconds,
                 "Stop a show that has not ended after this much virtual time (seconds), and fail")
      ->capture_default_str()
      ->check(kFiniteSeconds);
  auto* dump = app.add_option("--dump-frame", options.dump_frame,
                              "Write frame K as frame-K.png, frame-K.raw (64000 bytes), frame-K.pal (768 bytes)")
                   ->check(CLI::PositiveNumber);
  app.add_option("--dump-dir", options.dump_dir, "Directory for --dump-frame (default: current)")->needs(dump);
  app.add_option("--wav", options.wav_path, "Write the rendered music to FILE (16-bit PCM)");
  app.add_option("--video", options.video_path,
                 "Write the show to FILE: H.264 at 1280x960, one frame per retrace that\n"
                 "changed the screen, and AAC sound; the extension picks the container\n"
                 "(.mp4, .mkv, ...)");
  CLI11_PARSE(app, argc, argv);
  if (*seed_option) options.seed = seed;

  // A reader that went away is a write failure to report, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  // As in the show, a termination request is a key: the capture ends early with every file whole.
  std::atomic<bool> stop{false};
  demo3::TerminationSignals signals([&] { stop.store(true); }, [] { demo3::remove_output_temporaries(); });
  options.stop_request = &stop;
  try {
    return demo3::run_capture(options);
  } catch (const std::bad_alloc&) {
    std::cerr << "demo3-capture: out of memory\n";
    return 1;
  }
}
