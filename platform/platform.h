// The services the show's core asks of the machine it runs on, one small interface per concern.
// The core never sees SDL, a terminal or a file handle: the real-time layer (platform/realtime) and the
// offline capture layer (platform/offline) each implement these, much as the i_* files of a game port do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo3 {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kFrameSize = kScreenWidth * kScreenHeight;
inline constexpr int kPaletteSize = 768;

// 64000 palette indices, 320 per row; pixel (x, y) is byte y * 320 + x.
using Frame = std::array<std::uint8_t, kFrameSize>;
// Red, green, blue of entry 0 first; each component 0..63.
using Palette = std::array<std::uint8_t, kPaletteSize>;

inline constexpr int kGraphicsMode = 0x13;
inline constexpr int kTextMode = 3;

// The display adapter: mode switch, colour table, retrace, and the copy of a frame to the screen.
class DisplayDevice {
 public:
  virtual ~DisplayDevice() = default;
  // False when the graphics mode cannot be had (no window); error() then says why.
  virtual bool set_mode(int mode) = 0;
  virtual void set_palette(const Palette& palette) = 0;
  virtual void wait_retrace() = 0;
  virtual void present(const Frame& frame) = 0;
  virtual std::string error() const = 0;
};

// The five fields the sound library fills on each status poll.
struct PlayStatus {
  std::uint32_t position = 0;
  std::uint32_t pattern = 0;
  std::uint32_t row = 0;
  std::int32_t syncinfo = 0;
  std::uint32_t loop_count = 0;

  bool operator==(const PlayStatus&) const = default;
};

// The sound library: device choice, module loading, background play and its status.
// Calls that can fail answer nonzero (true) on success and keep an error code for MIDASgetLastError.
class SoundLibrary {
 public:
  virtual ~SoundLibrary() = default;
  virtual bool MIDASstartup() = 0;
  virtual bool MIDASdetectSoundCard() = 0;
  virtual bool MIDASconfig() = 0;
  virtual int MIDASgetLastError() = 0;
  virtual std::string MIDASgetErrorMessage(int error) = 0;
  // Thousandths of a hertz; 0 when unknown.
  virtual std::uint32_t MIDASgetDisplayRefreshRate() = 0;
  virtual bool MIDASinit() = 0;
  virtual bool MIDASstartBackgroundPlay(int rate) = 0;
  virtual bool MIDASopenChannels(int channels) = 0;
  virtual bool MIDASloadModule(std::string_view file_name) = 0;
  // The play handle 1..16, 0 on failure.
  virtual int MIDASplayModule(bool loop_song) = 0;
  virtual bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) = 0;
  virtual bool MIDASsetMusicVolume(int play_handle, int volume) = 0;
  virtual bool MIDASstopModule(int play_handle) = 0;
  virtual bool MIDASfreeModule() = 0;
  virtual bool MIDASstopBackgroundPlay() = 0;
  virtual bool MIDASclose() = 0;
};

// Standard output. Texts are code page 437 bytes; the console shows them in the terminal's encoding.
class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view cp437_text) = 0;
};

// Whether a key is waiting; the test never consumes it.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool key_waiting() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of the calendar, as time() gives them: the seed of the show's random numbers.
  virtual std::int64_t calendar_time() = 0;
  virtual void wait_ms(int milliseconds) = 0;
};

// Files of the current directory, names matched without regard to letter case.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file, or nothing when it cannot be opened.
  virtual std::optional<std::vector<std::uint8_t>> read_file(std::string_view name) = 0;
};

struct Platform {
  DisplayDevice& display;
  SoundLibrary& sound;
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
  FileSystem& files;
};

}  // namespace demo3
