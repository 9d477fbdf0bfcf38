// The capture's display and sound library under the recording, so that its pictures and music are the
// capture's own; what the video file needs of them goes to the page instead. Handing over waits for
// the page's encoders (through Asyncify), which keeps the show from running further ahead than they go.
#include "platform/web/video_recording.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "demo/entry.h"
#include "platform/common/directory_files.h"
#include "platform/common/retrace.h"
#include "platform/offline/capture_state.h"
#include "platform/offline/offline_display.h"
#include "platform/offline/offline_sound.h"
#include "platform/offline/screen_changes.h"
#include "platform/offline/show_length.h"
#include "platform/realtime/picture_scaler.h"
#include "platform/web/latch_keyboard.h"

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js).
void demo3_video_begin(const char* wav_path, double expected_seconds);
// Returns when the page's encoder has taken the picture: from `start` for `duration` seconds.
void demo3_video_picture(const std::uint32_t* rgba, int width, int height, double start, double duration);
}

namespace {

double tick_seconds(std::int64_t tick) { return static_cast<double>(retrace_tick_time_ns(tick)) / 1e9; }

// The screen's changes as the capture's video gets them. Each picture is passed on once the next is
// known, with its time on screen; the last lasts one tick, as in the capture's video.
class RecordingDisplay : public DisplayDevice {
 public:
  RecordingDisplay(CaptureState& state, Size size) : state_(state), offline_(state), size_(size) {}

  bool set_mode(int mode) override {
    offline_.set_mode(mode);
    if (mode == kGraphicsMode) changes_.palette_set(state_.clock.retrace_tick(), offline_.palette());
    hand_over();
    return true;
  }
  void set_palette(const Palette& palette) override {
    offline_.set_palette(palette);
    changes_.palette_set(state_.clock.retrace_tick(), palette);
    hand_over();
  }
  void wait_retrace() override { offline_.wait_retrace(); }
  void present(const Frame& frame) override {
    offline_.present(frame);
    changes_.presented(state_.clock.retrace_tick(), frame);
    hand_over();
  }
  std::string error() const override { return {}; }

  void finish() {
    changes_.finish(state_.clock.retrace_tick());
    if (!waiting_.empty()) waiting_.push_back({waiting_.back().tick + 1, {}, {}});
    hand_over();
  }

 private:
  struct Change {
    std::int64_t tick;
    Frame frame;
    Palette palette;
  };

  // The page's call may put the show's stack aside, which it cannot do from inside ScreenChanges'
  // callback: the changes wait here until the display call that made them returns to the show.
  void hand_over() {
    while (waiting_.size() >= 2) {
      const Change& change = waiting_.front();
      // The scaler writes 0xAARRGGBB words; with red and blue swapped they are R, G, B, A bytes.
      Palette swapped = change.palette;
      for (std::size_t i = 0; i < swapped.size(); i += 3) std::swap(swapped[i], swapped[i + 2]);
      scaler_.draw(change.frame, swapped, pixels_.data(), size_, size_.width * 4, true);
      double start = tick_seconds(change.tick);
      demo3_video_picture(pixels_.data(), size_.width, size_.height, start,
                          tick_seconds(waiting_[1].tick) - start);
      waiting_.erase(waiting_.begin());
    }
  }

  CaptureState& state_;
  OfflineDisplay offline_;
  Size size_;
  std::vector<Change> waiting_;
  ScreenChanges changes_{[this](std::int64_t tick, const Frame& frame, const Palette& palette) {
    waiting_.push_back({tick, frame, palette});
  }};
  PictureScaler scaler_;
  std::vector<std::uint32_t> pixels_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(size_.width) * size_.height);
};

// The show's lines are the page's own business while it records.
class SilentConsole : public Console {
 public:
  void write(std::string_view) override {}
};

class VirtualTimeClock : public Clock {
 public:
  VirtualTimeClock(CaptureState& state, std::int64_t seed) : state_(state), seed_(seed) {}
  std::int64_t calendar_time() override { return seed_; }
  void wait_ms(int milliseconds) override { state_.clock.advance_ms(milliseconds); }

 private:
  CaptureState& state_;
  std::int64_t seed_;
};

}  // namespace

int record_video(std::int64_t seed, Size size, const std::filesystem::path& directory,
                 const std::filesystem::path& scratch, const KeyLatch& stop) {
  CaptureState state;
  std::string error;
  const OutputFile* wav = state.outputs.add(scratch / "music.wav", error);
  if (wav == nullptr) return 1;
  DirectoryFiles files(directory);
  auto module = files.read_file("compomu6.it");
  double expected = module ? static_cast<double>(expected_show_ns(*module, -1)) / 1e9 : 0;
  demo3_video_begin(wav->path().c_str(), expected);

  RecordingDisplay display(state, size);
  OfflineSoundLibrary sound(state, {directory}, wav);
  SilentConsole console;
  LatchKeyboard keyboard(stop);
  VirtualTimeClock clock(state, seed);
  Platform platform{display, sound, console, keyboard, clock, files};
  int status = run_demo(platform, 1);
  sound.MIDASclose();  // the music is whole in its file from here
  display.finish();
  return status;
}

}  // namespace demo3
