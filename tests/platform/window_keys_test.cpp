// Which key presses in the window count as "a key is waiting": any key a PC would buffer, not the
// modifier and lock keys alone.
#include <gtest/gtest.h>

#include "platform/realtime/window_keyboard.h"

namespace demo3 {
namespace {

TEST(WindowKeys, ModifierAndLockKeysAloneDoNotCount) {
  for (SDL_Keycode key : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI,
                          SDLK_RGUI, SDLK_MODE, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK}) {
    EXPECT_FALSE(counts_as_key_press(key)) << SDL_GetKeyName(key);
  }
}

TEST(WindowKeys, EveryOtherKeyCounts) {
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_ESCAPE, SDLK_RETURN, SDLK_a, SDLK_z, SDLK_0, SDLK_F1, SDLK_F12,
                          SDLK_LEFT, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_TAB, SDLK_PAUSE}) {
    EXPECT_TRUE(counts_as_key_press(key)) << SDL_GetKeyName(key);
  }
}

}  // namespace
}  // namespace demo3
