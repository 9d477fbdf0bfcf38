// Which key presses in the window count as "a key is waiting": any key a PC would buffer, not the
// modifier and lock keys alone. The table is SDL's own: every key it names, by scan code and by
// character.
#include <gtest/gtest.h>

#include <string>

#include "platform/realtime/window_keyboard.h"

namespace demo3 {
namespace {

// SDL lays the modifiers out as one block of scan codes, left Ctrl to right GUI; AltGr, Caps Lock,
// Num Lock and Scroll Lock stand apart. A PC buffers nothing for any of them pressed alone.
bool modifier_or_lock(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_MODE ||
         code == SDL_SCANCODE_CAPSLOCK || code == SDL_SCANCODE_NUMLOCKCLEAR ||
         code == SDL_SCANCODE_SCROLLLOCK;
}

TEST(WindowKeys, EveryKeySdlNamesCountsExceptModifiersAndLocks) {
  int named = 0;
  int not_counted = 0;
  for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
    const auto code = static_cast<SDL_Scancode>(i);
    const std::string name = SDL_GetScancodeName(code);
    if (name.empty()) continue;
    ++named;
    const bool counts = counts_as_key_press(SDL_SCANCODE_TO_KEYCODE(code));
    not_counted += !counts;
    EXPECT_EQ(counts, !modifier_or_lock(code)) << name;
  }
  EXPECT_GT(named, 200);
  EXPECT_EQ(not_counted, 12);
}

TEST(WindowKeys, EveryCharacterKeyCounts) {
  // SDL gives keys that type a character that character as their key code.
  for (SDL_Keycode key = ' '; key <= '~'; ++key) {
    EXPECT_TRUE(counts_as_key_press(key)) << static_cast<char>(key);
  }
  for (SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_TAB, SDLK_DELETE}) {
    EXPECT_TRUE(counts_as_key_press(key)) << SDL_GetKeyName(key);
  }
}

}  // namespace
}  // namespace demo3
