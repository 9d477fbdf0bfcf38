// The show in a web page: the page calls demo3_play after its start button (again for each new run),
// demo3_record to save it as a video, or demo3_capture for the offline run on the capture's virtual
// clock. The show's files are in /show of the in-memory file system.
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>

#include "demo/entry.h"
#include "platform/common/cp437_console.h"
#include "platform/common/directory_files.h"
#include "platform/offline/capture.h"
#include "platform/realtime/key_latch.h"
#include "platform/web/latch_keyboard.h"
#include "platform/web/video_recording.h"
#include "platform/web/web_display.h"
#include "platform/web/web_sound_library.h"

namespace demo3 {
namespace {

constexpr const char* kShowDirectory = "/show";

// A latch of its own for each run: a key only ever ends the run it came in.
KeyLatch* playing_keys = nullptr;

class WebClock : public Clock {
 public:
  WebClock(WebPaceClock& pace, std::int64_t seed) : pace_(pace), seed_(seed) {}
  // The page passes the seed: its ?seed= or the calendar's seconds.
  std::int64_t calendar_time() override { return seed_; }
  void wait_ms(int milliseconds) override {
    pace_.sleep_until(pace_.now() + std::chrono::milliseconds(milliseconds));
  }

 private:
  WebPaceClock& pace_;
  std::int64_t seed_;
};

}  // namespace
}  // namespace demo3

extern "C" {

// Plays the show in real time; answers its exit status when it has ended.
EMSCRIPTEN_KEEPALIVE int demo3_play(double seed, int sample_rate, int channels, int interpolation_taps) {
  using namespace demo3;
  WebDisplay display;
  PlayerSettings chosen{sample_rate, channels, interpolation_taps};
  WebSoundLibrary sound(kShowDirectory, display.pacer(), chosen);
  Cp437Console console(STDOUT_FILENO, cp437_to_utf8, "demo3");
  KeyLatch keys;
  LatchKeyboard keyboard(keys);
  WebClock clock(display.clock(), static_cast<std::int64_t>(seed));
  DirectoryFiles files(kShowDirectory);
  Platform platform{display, sound, console, keyboard, clock, files};
  playing_keys = &keys;
  int status = run_demo(platform, 1);
  playing_keys = nullptr;
  return status;
}

// A key press or click in the page: the show (or its recording) ends with its fades.
EMSCRIPTEN_KEEPALIVE void demo3_press_key() {
  if (demo3::playing_keys != nullptr) demo3::playing_keys->set();
}

// Renders the show for a video of width x height pixels, handing the pictures and the music to the page
// as it goes; answers the show's exit status.
EMSCRIPTEN_KEEPALIVE int demo3_record(double seed, int width, int height) {
  using namespace demo3;
  KeyLatch stop;
  playing_keys = &stop;
  int status = record_video(static_cast<std::int64_t>(seed), {width, height}, kShowDirectory, "/video", stop);
  playing_keys = nullptr;
  return status;
}

// The capture's offline run, writing its trace and, unless wav_path is empty, its music; answers the
// exit status.
EMSCRIPTEN_KEEPALIVE int demo3_capture(double seed, double frames, const char* trace_path,
                                       const char* wav_path) {
  demo3::CaptureOptions options;
  options.seed = static_cast<std::int64_t>(seed);
  options.frames = static_cast<long long>(frames);
  options.trace_path = trace_path;
  options.wav_path = wav_path;
  options.directory = demo3::kShowDirectory;
  return demo3::run_capture(options);
}
}
