// Key presses that count, and the keyboard test that keeps the window's events flowing.
#include "platform/realtime/window_keyboard.h"

#include "platform/realtime/sdl_display.h"

namespace demo3 {

bool counts_as_key_press(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return false;
    default:
      return true;
  }
}

bool toggles_full_screen(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

bool WindowKeyboard::key_waiting() {
  display_.pump_events();
  return latch_.is_set();
}

}  // namespace demo3
