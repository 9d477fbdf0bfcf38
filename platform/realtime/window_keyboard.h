// The keyboard test of the show: a latch fed by the window's events and by signals.
#pragma once

#include <SDL.h>

#include "platform/platform.h"
#include "platform/realtime/key_latch.h"

namespace demo3 {

class SdlDisplay;

// Whether pressing this key would put something in a PC's keyboard buffer: modifier and lock keys
// alone do not.
bool counts_as_key_press(SDL_Keycode key);

// Alt+Enter and F11 switch between window and full screen, as the DOS box of the time did with
// Alt+Enter; they are not key presses of the show.
bool toggles_full_screen(const SDL_Keysym& key);

class WindowKeyboard : public Keyboard {
 public:
  WindowKeyboard(SdlDisplay& display, const KeyLatch& latch) : display_(display), latch_(latch) {}
  // Handles the window's pending events first, so a key pressed just now is seen.
  bool key_waiting() override;

 private:
  SdlDisplay& display_;
  const KeyLatch& latch_;
};

}  // namespace demo3
