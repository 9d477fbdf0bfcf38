// An in-memory platform for core tests: it records every display, sound and console call as an
// event line, answers polls from a script of play statuses, and serves files from a map.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo3.h"
#include "platform/offline/trace.h"
#include "platform/platform.h"

namespace demo3::testing {

class FakePlatform : public DisplayDevice,
                     public SoundLibrary,
                     public Console,
                     public Keyboard,
                     public Clock,
                     public FileSystem {
 public:
  FakePlatform();

  Platform& platform() { return platform_; }
  // A Demo wired to this platform, on the heap (it holds large buffers).
  std::unique_ptr<Demo> make_demo();

  // --- what the test sets up ---
  std::map<std::string, std::vector<std::uint8_t>> files;  // names as stored; looked up ignoring case
  std::string vanishing_file;  // a name of `files` that can be read once and then no more
  std::deque<PlayStatus> statuses;  // one per poll; the last one repeats when the script runs out
  int key_after_polls = -1;  // a key is waiting from this many polls on (-1: never)
  bool detect_ok = true;
  bool config_ok = false;
  int config_error = 0;
  bool graphics_ok = true;
  bool load_ok = true;
  bool polls_fail = false;  // a failing poll answers false and leaves the record alone
  int handle = 1;  // what MIDASplayModule answers when it succeeds
  std::uint32_t refresh_rate = 70086;
  std::function<void(FakePlatform&)> on_present;  // called after each present
  bool frame_crcs = true;  // false: "present" lines without the CRC, most of a run's time (the fuzzer's)

  // --- what the test reads back ---
  std::vector<std::string> events;  // "mode 19", "setpal <hex crc>", "present <hex crc>", "poll 3 3 5", ...
  std::string console;  // everything written, as cp437 bytes
  std::vector<Frame> presented;  // every presented frame, when keep_frames is set
  bool keep_frames = false;
  Palette palette{};  // the palette last uploaded
  int polls = 0;
  std::string loaded_module;  // the name MIDASloadModule was given
  std::vector<int> handles_used;  // the play handle of every poll, volume change and stop
  int presents = 0;
  int mode = kTextMode;
  int mode_at_last_write = -1;  // the display mode when the console was last written to

  // DisplayDevice
  bool set_mode(int mode) override;
  void set_palette(const Palette& palette) override;
  void wait_retrace() override;
  void present(const Frame& frame) override;
  std::string error() const override { return "no display here"; }

  // SoundLibrary
  bool MIDASstartup() override;
  bool MIDASdetectSoundCard() override { return detect_ok; }
  bool MIDASconfig() override;
  int MIDASgetLastError() override { return last_error_; }
  std::string MIDASgetErrorMessage(int error) override;
  std::uint32_t MIDASgetDisplayRefreshRate() override { return refresh_rate; }
  bool MIDASinit() override { return step("init"); }
  bool MIDASstartBackgroundPlay(int) override { return step("background"); }
  bool MIDASopenChannels(int) override { return step("channels"); }
  bool MIDASloadModule(std::string_view file_name) override;
  int MIDASplayModule(bool) override { return step("play") ? handle : 0; }
  bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) override;
  bool MIDASsetMusicVolume(int, int volume) override;
  bool MIDASstopModule(int play_handle) override;
  bool MIDASfreeModule() override { return step("free"); }
  bool MIDASstopBackgroundPlay() override { return step("stopbackground"); }
  bool MIDASclose() override;

  // Names a sound call ("init", "load", "stop", ...) that fails with error code 7.
  std::string failing_call;

  // Console, Keyboard, Clock, FileSystem
  void write(std::string_view text) override {
    console += text;
    mode_at_last_write = mode;
  }
  bool key_waiting() override;
  std::int64_t calendar_time() override { return seed; }
  void wait_ms(int milliseconds) override;
  std::optional<std::vector<std::uint8_t>> read_file(std::string_view name) override;
  std::int64_t seed = 12345;

 private:
  bool step(const std::string& call);
  int last_error_ = 0;
  Platform platform_;
};

// Tests compare frames and palettes by the same CRC-32 the capture trace carries.
inline std::string crc_hex(const std::uint8_t* data, std::size_t size) { return crc32_hex(data, size); }

}  // namespace demo3::testing
