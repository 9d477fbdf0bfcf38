// The show's routines around the sound library: start-up up to a playing module, the per-frame
// poll of the play status, the exit path's volume, and shutdown.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace demo3 {

inline constexpr std::string_view kModuleName = "compomu6.it";

// Where the music is: the show's only clock. The loop and the scenes that poll by themselves ask it
// through this one interface; every poll of the show is update_info.
class MusicPoll {
 public:
  // Polls the player; a failed poll leaves the status of the last good one (all 0 before the first).
  virtual const PlayStatus& update_info() = 0;

 protected:
  ~MusicPoll() = default;
};

class Music final : public MusicPoll {
 public:
  Music(SoundLibrary& midas, Console& console) : midas_(midas), console_(console) {}

  // Start-up with its console lines. 0: the module is playing; 1: the user left the configuration
  // dialog ("User exit! - ZEV" printed). A failing call ends the program in text mode.
  int sound_system_init(DisplayDevice& display, int argc);
  const PlayStatus& update_info() override;
  // The status of the last poll.
  const PlayStatus& status() const { return status_; }
  // The exit path's fade; a failure is ignored.
  void set_volume(int volume);
  // Shutdown with its console lines; a failing call ends the program in text mode.
  void sound_system_deinit();
  // From MIDASstartup until the library is closed: a failure that ends the program must close it.
  bool needs_close() const { return needs_close_; }

 private:
  [[noreturn]] void MIDASerror();
  void print_line(std::string_view text);

  SoundLibrary& midas_;
  Console& console_;
  int play_handle_ = 0;
  bool needs_close_ = false;
  PlayStatus status_{};
};

}  // namespace demo3
