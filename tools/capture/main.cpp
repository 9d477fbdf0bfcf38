// demo3-capture: renders the show offline on a virtual clock, deterministically and faster than
// real time, to a trace, frame dumps, a WAV of the music and a video file.
#include <CLI/CLI.hpp>

#include "platform/offline/capture.h"

int main(int argc, char** argv) {
  demo3::CaptureOptions options;
  std::int64_t seed = 0;
  CLI::App app{
      "Renders the show offline, in the current directory's module and pictures, on a virtual\n"
      "clock of 70.086 retraces a second. The same seed and files give the same trace, frames,\n"
      "sound and video, byte for byte. Frames are numbered by present, from 1."};
  auto* seed_option = app.add_option("--seed", seed, "Random seed (instead of the calendar time)");
  app.add_option("--trace", options.trace_path, "Write the event trace to FILE");
  app.add_option("--frames", options.frames, "Stop after K presents, then end as if a key was pressed")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--key-at", options.key_at_seconds, "A key is waiting from this virtual time on (seconds)")
      ->check(CLI::NonNegativeNumber);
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
  return demo3::run_capture(options);
}
