// The show's routines around the sound library, with their console lines: start-up up to a playing
// module, the per-frame status poll, shutdown, and the error exit they share.
#include "music/sound_system.h"

#include <string>

#include "display/frame_buffer.h"
#include "display/program_end.h"

namespace demo3 {

void Music::print_line(std::string_view text) {
  console_.write(text);
  console_.write("\n");
}

int Music::sound_system_init(DisplayDevice& display, int argc) {
  midas_.MIDASstartup();
  needs_close_ = true;

  bool chosen = argc <= 1 && midas_.MIDASdetectSoundCard();
  if (!chosen && !midas_.MIDASconfig()) {
    if (midas_.MIDASgetLastError() != 0) MIDASerror();
    print_line("User exit! - ZEV");
    // Nothing was opened yet, so there is nothing to close.
    needs_close_ = false;
    return 1;
  }

  SetMode(display, kTextMode);
  if (midas_.MIDASgetDisplayRefreshRate() == 0) {
    console_.write("Warning: This is Dos-mode demo... Looks bad under Windows\n");
  }
  print_line("Initializing: Grumbling Ravens Underground Music Broadcast Lounge (G.R.U.M.B.L)");
  if (!midas_.MIDASinit()) MIDASerror();
  print_line("G.R.U.M.B.L loaded.");
  if (!midas_.MIDASstartBackgroundPlay(0)) MIDASerror();
  print_line("Backgroundplay inited.");
  if (!midas_.MIDASopenChannels(17)) MIDASerror();
  print_line("Channels loaded.");
  print_line("Loading: G.R.U.M.B.L Music");
  if (!midas_.MIDASloadModule(kModuleName)) MIDASerror();
  print_line("Mu6 loaded.");
  print_line("Setting refreshrate!");
  print_line("Soitan musiikkia!");
  play_handle_ = midas_.MIDASplayModule(true);
  if (play_handle_ == 0) MIDASerror();
  return 0;
}

const PlayStatus& Music::update_info() {
  // Its result is not looked at: a failed poll leaves the record as it was.
  midas_.MIDASgetPlayStatus(play_handle_, status_);
  return status_;
}

void Music::set_volume(int volume) { midas_.MIDASsetMusicVolume(play_handle_, volume); }

void Music::sound_system_deinit() {
  print_line("Stop...");
  if (!midas_.MIDASstopModule(play_handle_)) MIDASerror();
  print_line("Free...");
  if (!midas_.MIDASfreeModule()) MIDASerror();
  print_line("Remove...");
  print_line("Stop background...");
  if (!midas_.MIDASstopBackgroundPlay()) MIDASerror();
  print_line("Close.");
  // A failing close is a sound error like any other, and so is closed once more on the way out.
  if (!midas_.MIDASclose()) MIDASerror();
  needs_close_ = false;
}

void Music::MIDASerror() {
  throw ProgramEnd(1, "MIDAS error: " + midas_.MIDASgetErrorMessage(midas_.MIDASgetLastError()) + "\n",
                   MessageScreen::text_mode);
}

}  // namespace demo3
