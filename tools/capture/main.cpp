// demo3-capture: renders the show offline on a virtual clock, deterministically and faster than
// real time, to a trace, frame dumps, a WAV of the music and a video file.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <new>

#include "build_config.h"
#include "platform/common/data_directories.h"
#include "platform/common/locale_charset.h"
#include "platform/common/standard_descriptors.h"
#include "platform/common/termination_signals.h"
#include "platform/offline/capture.h"
#include "platform/offline/output_file.h"
#include "tools/capture/command_line.h"
#include "tools/capture/option_checks.h"
#include "tools/capture/video_options.h"

// Turns the command line into one CaptureOptions and hands it to run_capture, whose return value
// becomes the exit status. Most flags write straight into the options' fields while CLI11 parses,
// so a value set before the parse stands when its flag is not given. Signals are set up only after
// the parse, so --help and usage errors return before that. From then on the atomic stop flag
// joins the signal callback to the capture through options.stop_request.
int main(int argc, char** argv) {
  // Comes before any file is opened: a new file takes the lowest free descriptor, so with standard
  // error closed an output could become descriptor 2 and receive the error messages.
  demo3::open_closed_standard_descriptors();
  demo3::CaptureOptions options;
  options.data_directories = demo3::data_directories();
  options.console_text = demo3::to_charset(demo3::locale_charset());
  // Signed 64 bits hold the largest seed the check admits, 4294967295, without turning negative.
  std::int64_t seed = 0;
  CLI::App app{
      "Renders the show offline on a virtual clock of 70.086 retraces a second. The same seed and\n"
      "files give the same trace, frames, sound and video, byte for byte. Frames are numbered by\n"
      "present, from 1. Each file appears under its name only once the capture has written all of\n"
      "them. Each of the show's files is looked up as demo3 does: in the current directory, then\n"
      "in $XDG_DATA_HOME/demo3 (by default ~/.local/share/demo3), then in the installed data\n"
      "directory.",
      "demo3-capture"};
  app.formatter(std::make_shared<demo3::CaptureHelpFormatter>());
  app.footer(
      "Exit status: 0 after the show's end (by itself, by --frames or --key-at, or by Ctrl+C), 1 when\n"
      "the capture failed (a file of the show or an output, --max-time, a frame never presented), 2\n"
      "for a usage error, 128 plus the signal number when a second signal ended it at once.");
  app.set_version_flag("--version", std::string("demo3-capture ") + demo3::kProjectVersion);
  auto* seed_option =
      app.add_option("--seed", seed, "Random seed (instead of the calendar time), 0 to 4294967295")
          ->type_name("N")
          ->check(demo3::whole_number(0, 0xFFFFFFFF));
  app.add_option("--trace", options.trace_path, "Write the event trace to FILE")->type_name("FILE");
  // With the maximum left at its default, "-1" is answered with "must be a whole number, 0 or more
  // (not -1)". "-0" is refused too.
  app.add_option("--frames", options.frames,
                 "Stop after K presents (0 or more), then end as if a key was pressed")
      ->type_name("K")
      ->check(demo3::whole_number(0));
  app.add_option("--key-at", options.key_at_seconds,
                 "A key is waiting from this virtual time on (seconds, 0 or more)")
      ->type_name("SECONDS")
      ->check(demo3::number(0));
  // capture_default_str takes max_seconds as it stands at this call, and the help prints it after
  // "=", so a default has to be in place before this line.
  app.add_option("--max-time", options.max_seconds,
                 "Stop a show that has not ended after this much virtual time (seconds),\n"
                 "and fail")
      ->capture_default_str()
      ->type_name("SECONDS")
      ->check(demo3::number(0));
  auto* dump = app.add_option("--dump-frame", options.dump_frame,
                              "Write frame K (1 or more) as frame-K.png, frame-K.raw (64000 bytes),\n"
                              "frame-K.pal (768 bytes). Its palette is the one at the present; the\n"
                              "video shows each retrace with the palette at the retrace's end, which\n"
                              "differs during fades")
                   ->type_name("K")
                   ->check(demo3::whole_number(1));
  // Given without --dump-frame, this flag makes the parse fail as a usage error.
  app.add_option("--dump-dir", options.dump_dir, "Directory for --dump-frame (default: current)")
      ->type_name("DIR")
      ->needs(dump);
  app.add_option("--wav", options.wav_path, "Write the rendered music to FILE (16-bit PCM)")
      ->type_name("FILE");
  demo3::add_video_options(app, options);
  if (int status = 0; !demo3::parse_command_line(app, argc, argv, status)) return status;
  // An option tests true when it was given, whatever its value, so --seed 0 is a seed like any
  // other.
  if (*seed_option) options.seed = seed;

  // A reader that went away, or a file size limit, is a write failure to report, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  // With the signal ignored, a write past the limit fails with EFBIG and the process goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  // As in the show, a termination request is a key: the capture ends early with every file whole.
  std::atomic<bool> stop{false};
  // Declared after stop and so destroyed before it: the reference in the first callback holds for
  // as long as this object lives.
  demo3::TerminationSignals signals([&] { stop.store(true); }, [] { demo3::remove_output_temporaries(); });
  options.stop_request = &stop;
  try {
    return demo3::run_capture(options);
  } catch (const std::bad_alloc&) {
    // Counts as a failed capture, hence 1; status 2 is kept for usage errors.
    std::cerr << "demo3-capture: out of memory\n";
    return 1;
  }
}
