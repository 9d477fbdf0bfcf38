// The shared sound library with the page's one output; each status it answers is passed on to the page.
#include "platform/web/web_sound_library.h"

#include "platform/web/web_audio_output.h"

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js).
void demo3_status(int position, int pattern, int row);
}

bool WebSoundLibrary::MIDASdetectSoundCard() {
  mutable_settings() = chosen_;
  choose_output(std::make_unique<WebAudioOutput>(&pacer_));
  return true;
}

bool WebSoundLibrary::MIDASgetPlayStatus(int play_handle, PlayStatus& status) {
  bool ok = ModuleSoundLibrary::MIDASgetPlayStatus(play_handle, status);
  if (ok) {
    demo3_status(static_cast<int>(status.position), static_cast<int>(status.pattern),
                 static_cast<int>(status.row));
  }
  return ok;
}

}  // namespace demo3
