// Device choice for the real-time layer: automatic detection, the setup dialog, the refresh rate.
#include "platform/realtime/realtime_sound_library.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "platform/realtime/pulse_audio_output.h"
#include "platform/realtime/sdl_audio_output.h"
#include "platform/realtime/sdl_window.h"
#include "platform/realtime/silent_audio_output.h"
#include "platform/realtime/sound_setup_dialog.h"

namespace demo3 {

// Both detection and the setup dialog end in one chosen output, built with the shared pacer and
// the current recorder, so a recorder set later misses that output's buffers. Status polls then
// use the chosen output's playhead to tell the pacer how long it may sleep.
void RealtimeSoundLibrary::choose_detected_output() {
  if (pulse_output_wanted() && pulse_output_opens()) {
    choose(std::make_unique<PulseAudioOutput>(&pacer_, recorder_));
  } else if (default_audio_output_opens()) {
    choose(std::make_unique<SdlAudioOutput>(std::string{}, &pacer_, recorder_));
  } else {
    std::fputs("demo3: no sound output could be opened; the show plays silently\n", stderr);
    choose(std::make_unique<SilentAudioOutput>(&pacer_, recorder_));
  }
}

bool RealtimeSoundLibrary::MIDASdetectSoundCard() {
  choose_detected_output();
  return true;
}

bool RealtimeSoundLibrary::MIDASconfig() {
  SoundSetupMenu menu(audio_output_names(), display_.scaling);
  std::string error;
  switch (run_sound_setup_dialog(menu, keys_, terminal_, error)) {
    case DialogEnd::failed:
      return fail(SoundErrorCode::dialog_failed, error);
    // Leaving returns false without reporting an error, before any of the menu's choices are
    // copied.
    case DialogEnd::left:
      return false;
    case DialogEnd::accepted:
      break;
  }
  SoundSetupChoice choice = menu.choice();
  mutable_settings() = choice.settings;
  // Written through a reference into the caller's preferences; SdlDisplay reads its own only when
  // set_mode opens the window.
  display_.full_screen = choice.full_screen;
  display_.scaling = choice.scaling;
  switch (choice.output) {
    case SoundSetupChoice::Output::default_device:
      // As a plain start does: the default output when it opens, silence otherwise.
      choose_detected_output();
      break;
    case SoundSetupChoice::Output::named_device:
      choose(std::make_unique<SdlAudioOutput>(choice.device_name, &pacer_, recorder_));
      break;
    case SoundSetupChoice::Output::none:
      choose(std::make_unique<SilentAudioOutput>(&pacer_, recorder_));
      break;
  }
  return true;
}

void RealtimeSoundLibrary::before_poll() {
  // Stays empty without a song or a chosen output, and the pacer then sleeps a single tick at
  // most.
  std::optional<SteadyTime> change;
  // Until the frame heard reaches the next change rendered, every poll would answer the same.
  if (const MusicStream* song = stream(); song != nullptr && playhead_ != nullptr) {
    change = playhead_->time_heard(song->next_change_after(playhead_->last_answer()));
  }
  // From tick 100, a change midway through tick 103 wakes the poll at tick 102; one in tick 110 is
  // capped at tick 104.
  pacer_.before_poll(change);
}

bool RealtimeSoundLibrary::MIDASgetPlayStatus(int play_handle, PlayStatus& status) {
  bool ok = ModuleSoundLibrary::MIDASgetPlayStatus(play_handle, status);
  if (ok && recorder_ != nullptr) recorder_->status_polled(std::chrono::steady_clock::now(), status);
  return ok;
}

std::uint32_t RealtimeSoundLibrary::MIDASgetDisplayRefreshRate() {
  // SDL counts these starts, so the matching quit leaves an already open window's video running.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  SDL_DisplayMode mode;
  std::uint32_t millihertz = 0;
  if (sdl_video_has_desktop() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    // SDL gives whole hertz, so 60 becomes 60000; 0 means the rate is unknown.
    millihertz = static_cast<std::uint32_t>(mode.refresh_rate) * 1000;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return millihertz;
}

}  // namespace demo3
