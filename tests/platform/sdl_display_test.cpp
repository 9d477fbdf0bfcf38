// The SDL display on SDL's offscreen video driver: the retrace pacing of presents and waits in real
// time, window events as keys, and a clear failure when no window can be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/realtime/sdl_display.h"
#include "platform/realtime/window_keyboard.h"

namespace demo3 {
namespace {

constexpr double kTick = 1 / 70.086;
// Upper bounds leave room for a busy machine yet stay well short of two ticks a step.
constexpr double kSlowest = 50 * kTick;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class OffscreenDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(display.set_mode(kGraphicsMode)) << display.error();
  }
  void TearDown() override {
    display.set_mode(kTextMode);
    unsetenv("SDL_VIDEODRIVER");
  }

  void push_key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  DisplayPreferences preferences;
  KeyLatch keys;
  SdlDisplay display{preferences, keys};
  WindowKeyboard keyboard{display, keys};
  Frame frame{};
  Palette palette{};
};

TEST_F(OffscreenDisplay, BackToBackPresentsAreShownOncePerRetrace) {
  display.present(frame);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 35; ++i) display.present(frame);
  double elapsed = seconds_since(start);
  EXPECT_GT(elapsed, 34 * kTick);
  EXPECT_LT(elapsed, kSlowest);
}

TEST_F(OffscreenDisplay, AFadeToBlackTakesOneRetracePerStep) {
  // Each step waits for the retrace, then sets the palette, which shows at once without a present.
  auto start = std::chrono::steady_clock::now();
  for (int step = 0; step < 35; ++step) {
    display.wait_retrace();
    display.set_palette(palette);
  }
  double elapsed = seconds_since(start);
  EXPECT_GT(elapsed, 34 * kTick);
  EXPECT_LT(elapsed, kSlowest);
}

TEST_F(OffscreenDisplay, AFadeToAPaletteWithPresentsKeepsTheRetraceRate) {
  auto start = std::chrono::steady_clock::now();
  for (int step = 0; step < 35; ++step) {
    display.set_palette(palette);
    display.present(frame);
  }
  double elapsed = seconds_since(start);
  EXPECT_GT(elapsed, 33 * kTick);
  EXPECT_LT(elapsed, kSlowest);
}

TEST_F(OffscreenDisplay, KeyPressesAreWaitingKeysButModifiersAloneAreNot) {
  EXPECT_FALSE(keyboard.key_waiting());
  push_key(SDLK_LSHIFT);
  push_key(SDLK_RCTRL);
  EXPECT_FALSE(keyboard.key_waiting()) << "modifiers alone put nothing in the buffer";
  push_key(SDLK_q);
  EXPECT_TRUE(keyboard.key_waiting());
  EXPECT_TRUE(keyboard.key_waiting()) << "the key is never consumed";
}

TEST_F(OffscreenDisplay, TheWindowsCloseButtonIsAWaitingKey) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_TRUE(keyboard.key_waiting());
}

TEST(SdlDisplay, NoWindowWithoutADesktopAndTheErrorSaysSo) {
  // The X11 driver asked for by name, with no X server to talk to.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const char* saved = std::getenv("DISPLAY");
  std::string display_name = saved != nullptr ? saved : "";
  unsetenv("DISPLAY");
  DisplayPreferences preferences;
  KeyLatch keys;
  SdlDisplay display(preferences, keys);
  EXPECT_TRUE(display.set_mode(kTextMode)) << "text mode needs no window";
  EXPECT_FALSE(display.set_mode(kGraphicsMode));
  EXPECT_NE(display.error().find("no display to open a window on"), std::string::npos) << display.error();
  if (saved != nullptr) setenv("DISPLAY", display_name.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace demo3
