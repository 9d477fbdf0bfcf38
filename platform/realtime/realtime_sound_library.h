// The sound library on a desktop: the sound server, SDL audio or a silent stand-in, chosen by
// detection or by the terminal dialog; the desktop's refresh rate; polls paced by the emulated
// retrace.
#pragma once

#include <filesystem>

#include "platform/common/module_sound_library.h"
#include "platform/realtime/key_latch.h"
#include "platform/realtime/realtime_audio_output.h"
#include "platform/realtime/retrace_pacer.h"
#include "platform/realtime/sdl_display.h"
#include "platform/realtime/terminal_guard.h"
#include "platform/realtime/timing_recorder.h"

namespace demo3 {

class RealtimeSoundLibrary : public ModuleSoundLibrary {
 public:
  RealtimeSoundLibrary(SearchPath directories, RetracePacer& pacer, DisplayPreferences& display,
                       const KeyLatch& keys, TerminalGuard& terminal)
      : ModuleSoundLibrary(std::move(directories)),
        pacer_(pacer),
        display_(display),
        keys_(keys),
        terminal_(terminal) {}

  // The sound server when one answers (and SDL_AUDIODRIVER asks for no other driver), else the
  // default SDL output when it opens, otherwise the silent output with a line on standard error that
  // says so; never fails. The dialog's "Default output" means the same.
  bool MIDASdetectSoundCard() override;
  bool MIDASconfig() override;
  std::uint32_t MIDASgetDisplayRefreshRate() override;
  bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) override;

  // Every audio buffer of the output chosen from now on, and every change of the status, are
  // recorded there.
  void record_to(TimingRecorder* recorder) { recorder_ = recorder; }

 protected:
  void before_poll() override;

 private:
  void choose_detected_output();
  void choose(std::unique_ptr<RealtimeAudioOutput> output) {
    playhead_ = &output->playhead();
    choose_output(std::move(output));
  }

  RetracePacer& pacer_;
  DisplayPreferences& display_;
  const KeyLatch& keys_;
  TerminalGuard& terminal_;
  TimingRecorder* recorder_ = nullptr;
  PlayheadClock* playhead_ = nullptr;  // the chosen output's
};

}  // namespace demo3
