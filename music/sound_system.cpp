// The show's routines around the sound library, with their console lines: start-up up to a playing
// module, the per-frame status poll, shutdown, and the error exit they share.
#include "music/sound_system.h"

#include "demo/demo3.h"
#include "demo/entry.h"
#include "display/frame_buffer.h"

namespace demo3 {

int sound_system_init(Demo& demo, int argc) {
  SoundLibrary& midas = demo.platform.sound;
  midas.MIDASstartup();
  demo.music.started = true;

  bool chosen = argc <= 1 && midas.MIDASdetectSoundCard();
  if (!chosen && !midas.MIDASconfig()) {
    if (midas.MIDASgetLastError() != 0) MIDASerror(demo);
    print_line(demo, "User exit! - ZEV");
    // Nothing was opened yet, so there is nothing to close.
    demo.music.started = false;
    return 1;
  }

  SetMode(demo, kTextMode);
  if (midas.MIDASgetDisplayRefreshRate() == 0) {
    print(demo, "Warning: This is Dos-mode demo... Looks bad under Windows\n");
  }
  print_line(demo, "Initializing: Grumbling Ravens Underground Music Broadcast Lounge (G.R.U.M.B.L)");
  if (!midas.MIDASinit()) MIDASerror(demo);
  print_line(demo, "G.R.U.M.B.L loaded.");
  if (!midas.MIDASstartBackgroundPlay(0)) MIDASerror(demo);
  print_line(demo, "Backgroundplay inited.");
  if (!midas.MIDASopenChannels(17)) MIDASerror(demo);
  print_line(demo, "Channels loaded.");
  print_line(demo, "Loading: G.R.U.M.B.L Music");
  if (!midas.MIDASloadModule(moduleName)) MIDASerror(demo);
  print_line(demo, "Mu6 loaded.");
  print_line(demo, "Setting refreshrate!");
  print_line(demo, "Soitan musiikkia!");
  demo.music.playHandle = midas.MIDASplayModule(true);
  if (demo.music.playHandle == 0) MIDASerror(demo);
  return 0;
}

void update_info(Demo& demo) {
  // A failed poll leaves the record, and so the fields, as they were.
  demo.platform.sound.MIDASgetPlayStatus(demo.music.playHandle, demo.music.status);
  demo.music.position = demo.music.status.position;
  demo.music.pattern = demo.music.status.pattern;
  demo.music.row = demo.music.status.row;
  demo.music.syncinfo = demo.music.status.syncinfo;
}

void sound_system_deinit(Demo& demo) {
  SoundLibrary& midas = demo.platform.sound;
  print_line(demo, "Stop...");
  if (!midas.MIDASstopModule(demo.music.playHandle)) MIDASerror(demo);
  print_line(demo, "Free...");
  if (!midas.MIDASfreeModule()) MIDASerror(demo);
  print_line(demo, "Remove...");
  print_line(demo, "Stop background...");
  if (!midas.MIDASstopBackgroundPlay()) MIDASerror(demo);
  print_line(demo, "Close.");
  demo.music.started = false;
  if (!midas.MIDASclose()) MIDASerror(demo);
}

void MIDASerror(Demo& demo) {
  SoundLibrary& midas = demo.platform.sound;
  SetMode(demo, kTextMode);
  print(demo, "MIDAS error: " + midas.MIDASgetErrorMessage(midas.MIDASgetLastError()) + "\n");
  midas.MIDASclose();
  demo.music.started = false;
  throw ProgramEnd{1};
}

}  // namespace demo3
