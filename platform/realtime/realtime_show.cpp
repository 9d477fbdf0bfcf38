// SDL window and audio, the terminal as the show's console, signals as keys.
#include "platform/realtime/realtime_show.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "demo/entry.h"
#include "display/frame_buffer.h"
#include "platform/common/cp437_console.h"
#include "platform/common/data_directories.h"
#include "platform/common/directory_files.h"
#include "platform/common/locale_charset.h"
#include "platform/common/termination_signals.h"
#include "platform/realtime/alsa_messages.h"
#include "platform/realtime/desktop_check.h"
#include "platform/realtime/pulse_audio_output.h"
#include "platform/realtime/realtime_sound_library.h"
#include "platform/realtime/wall_clock.h"
#include "platform/realtime/window_keyboard.h"

namespace demo3 {

int run_realtime_show(int argc, TimingRecorder* recorder) {
  TerminalGuard terminal;
  KeyLatch keys;
  // First, before SDL starts any thread, so that every thread leaves the signals to the watcher.
  TerminationSignals signals([&] { keys.set(); }, [&] { terminal.restore_now(); });
  // Ctrl+C is a key press of the show, not SDL's quit request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A missing sound card is told in one line of our own (or by the error of the output asked for).
  silence_alsa_messages();
  describe_sound_stream_to_servers();

  Cp437Console::Conversion console_text = to_charset(locale_charset());
  // Said before anything of the show: without a window its sound and dialog would be for nothing.
  if (std::string why; !desktop_available(why)) {
    Cp437Console(STDOUT_FILENO, console_text, "demo3").write(no_display_message(why));
    SDL_Quit();
    return 1;
  }
  int status = 0;
  try {
    DisplayPreferences preferences = display_preferences_from_environment();
    SdlDisplay display(preferences, keys);
    display.record_to(recorder);
    SearchPath directories = show_search_path();
    RealtimeSoundLibrary sound(directories, display.pacer(), preferences, keys, terminal);
    sound.record_to(recorder);
    Cp437Console console(STDOUT_FILENO, console_text, "demo3");
    WindowKeyboard keyboard(display, keys);
    WallClock clock(display);
    DirectoryFiles files(directories);
    Platform platform{display, sound, console, keyboard, clock, files};
    status = run_demo(platform, argc);
    if (std::string error; status != 0 && !show_files_usable(sound, files, error))
      std::fprintf(stderr, "demo3: %s\n", error.c_str());
  } catch (const std::bad_alloc&) {
    // The sound library, the window and the dialog's screen were closed on the way out.
    std::fputs("demo3: out of memory\n", stderr);
    status = 1;
  }
  SDL_Quit();
  return status;
}

}  // namespace demo3
