// Alt+Enter and F11 switch the window to full screen and back instead of ending the show; Enter
// alone and Alt with any other key still end it.
#include <gtest/gtest.h>

#include "platform/realtime/window_keyboard.h"

namespace demo3 {
namespace {

SDL_Keysym key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym keysym{};
  keysym.sym = sym;
  keysym.mod = mod;
  return keysym;
}

TEST(FullScreenKeys, AltEnterAndF11Toggle) {
  for (const SDL_Keysym& k :
       {key(SDLK_RETURN, KMOD_LALT), key(SDLK_RETURN, KMOD_RALT), key(SDLK_KP_ENTER, KMOD_LALT),
        key(SDLK_RETURN, KMOD_LALT | KMOD_NUM), key(SDLK_F11), key(SDLK_F11, KMOD_LSHIFT)}) {
    EXPECT_TRUE(toggles_full_screen(k)) << SDL_GetKeyName(k.sym) << " mod " << k.mod;
  }
}

TEST(FullScreenKeys, EverythingElseEndsTheShowAsBefore) {
  for (const SDL_Keysym& k :
       {key(SDLK_RETURN), key(SDLK_KP_ENTER), key(SDLK_RETURN, KMOD_LCTRL), key(SDLK_RETURN, KMOD_LSHIFT),
        key(SDLK_a, KMOD_LALT), key(SDLK_F10), key(SDLK_F12), key(SDLK_ESCAPE, KMOD_LALT)}) {
    EXPECT_FALSE(toggles_full_screen(k)) << SDL_GetKeyName(k.sym) << " mod " << k.mod;
    EXPECT_TRUE(counts_as_key_press(k.sym)) << SDL_GetKeyName(k.sym);
  }
}

}  // namespace
}  // namespace demo3
