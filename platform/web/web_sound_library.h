// The sound library in the page: always the Web Audio output, mixed as the page's form asked, polls
// paced by the emulated retrace, and each answered status shown to the page.
#pragma once

#include "platform/common/module_sound_library.h"
#include "platform/realtime/retrace_pacer.h"

namespace demo3 {

class WebSoundLibrary : public ModuleSoundLibrary {
 public:
  WebSoundLibrary(std::filesystem::path directory, RetracePacer& pacer, const PlayerSettings& chosen)
      : ModuleSoundLibrary(std::move(directory)), pacer_(pacer), chosen_(chosen) {}

  bool MIDASdetectSoundCard() override;
  // The page's form stands in for the setup dialog.
  bool MIDASconfig() override { return MIDASdetectSoundCard(); }
  // The page emulates the adapter's retrace whatever the monitor refreshes at.
  std::uint32_t MIDASgetDisplayRefreshRate() override { return 70086; }
  bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) override;

 protected:
  void before_poll() override { pacer_.before_poll(); }

 private:
  RetracePacer& pacer_;
  PlayerSettings chosen_;
};

}  // namespace demo3
