#include "platform/offline/capture.h"

#include <unistd.h>

#include <cmath>
#include <ctime>
#include <iostream>
#include <memory>

#include "demo/entry.h"
#include "platform/common/cp437_console.h"
#include "platform/common/directory_files.h"
#include "platform/offline/offline_display.h"
#include "platform/offline/offline_sound.h"
#include "platform/offline/video_file.h"

namespace demo3 {
namespace {

class OfflineKeyboard : public Keyboard {
 public:
  explicit OfflineKeyboard(CaptureState& state) : state_(state) {}
  bool key_waiting() override {
    bool frames_done = state_.stop_after_presents >= 0 && state_.presents >= state_.stop_after_presents;
    bool key_time = state_.key_at_ns >= 0 && state_.clock.now_ns() >= state_.key_at_ns;
    if (frames_done || key_time) state_.trace.line("key");
    return frames_done || key_time;
  }

 private:
  CaptureState& state_;
};

class OfflineClock : public Clock {
 public:
  OfflineClock(CaptureState& state, std::int64_t seed) : state_(state), seed_(seed) {}
  std::int64_t calendar_time() override { return seed_; }
  void wait_ms(int milliseconds) override {
    state_.clock.advance_ms(milliseconds);
    state_.trace.line("wait " + std::to_string(milliseconds));
  }

 private:
  CaptureState& state_;
  std::int64_t seed_;
};

}  // namespace

int run_capture(const CaptureOptions& options, int show_argc) {
  CaptureState state;
  if (!options.trace_path.empty() && !state.trace.open(options.trace_path)) {
    std::cerr << "demo3-capture: cannot create trace file " << options.trace_path << "\n";
    return 1;
  }
  std::int64_t seed = options.seed ? *options.seed : static_cast<std::int64_t>(std::time(nullptr));
  state.trace.line("seed " + std::to_string(seed));
  state.stop_after_presents = options.frames;
  if (options.key_at_seconds >= 0) state.key_at_ns = std::llround(options.key_at_seconds * 1e9);
  state.dump_frame = options.dump_frame;
  state.dump_dir = options.dump_dir;

  std::unique_ptr<VideoFile> video;
  if (!options.video_path.empty()) {
    video = std::make_unique<VideoFile>();
    // The sound library always renders in its default format in a capture: there is no dialog.
    PlayerSettings sound_format;
    std::string error;
    if (!video->open(options.video_path, sound_format.sample_rate, sound_format.channels, error)) {
      std::cerr << "demo3-capture: " << error << "\n";
      return 1;
    }
    state.video = video.get();
  }

  OfflineDisplay display(state);
  OfflineSoundLibrary sound(state, options.directory, options.wav_path);
  Cp437Console console(STDOUT_FILENO, locale_is_utf8());
  OfflineKeyboard keyboard(state);
  OfflineClock clock(state, seed);
  DirectoryFiles files(options.directory);
  Platform platform{display, sound, console, keyboard, clock, files};

  int status = run_demo(platform, show_argc);
  sound.MIDASclose();  // a failed run may leave the output open; the WAV is finished here
  std::string video_error;
  if (video && !video->close(state.clock.retrace_tick(), video_error) && state.failure.empty()) {
    state.failure = video_error;
  }
  if (!state.failure.empty()) {
    std::cerr << "demo3-capture: " << state.failure << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace demo3
