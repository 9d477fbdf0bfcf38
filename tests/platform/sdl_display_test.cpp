// The SDL display on SDL's offscreen video driver: the retrace pacing of presents and waits on a clock
// the test moves, the letterboxed picture and its border, window events as keys, and a clear failure
// when no window can be had.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/realtime/sdl_display.h"
#include "platform/realtime/window_keyboard.h"
#include "support/manual_pace_clock.h"
#include "support/scoped_environment.h"

namespace demo3 {
namespace {

constexpr int kSteps = 70;
// The window titled "demo3", found as a screenshot tool would find it.
SDL_Window* show_window() {
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == "demo3") return window;
  }
  return nullptr;
}

class OffscreenDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.set_mode(kGraphicsMode)) << display.error();
    SDL_SetWindowSize(show_window(), 320, 240);
    keyboard.key_waiting();
  }
  void TearDown() override { display.set_mode(kTextMode); }

  void push_key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }

  // Retrace ticks since the display first read the clock.
  std::int64_t ticks() { return display.pacer().current_tick(); }

  testing::ScopedEnvironment video_driver{"SDL_VIDEODRIVER", "offscreen"};
  // Drawing on the CPU, so what the window shows can be read back.
  testing::ScopedEnvironment render_driver{"SDL_RENDER_DRIVER", "software"};
  // Through SDL's renderer, whose pixels it reads back; the software path has its own tests.
  testing::ScopedEnvironment present_choice{"DEMO3_PRESENT", "gpu"};
  DisplayPreferences preferences;
  KeyLatch keys;
  testing::ManualPaceClock clock;
  SdlDisplay display{preferences, keys, clock};
  WindowKeyboard keyboard{display, keys};
  Frame frame{};
  Palette palette{};
};

TEST_F(OffscreenDisplay, BackToBackPresentsAreShownOncePerRetrace) {
  // Opening the window showed the cleared screen in tick 0, so even the first present waits.
  const std::int64_t start = ticks();
  for (int i = 0; i < kSteps; ++i) {
    display.present(frame);
    EXPECT_EQ(ticks(), start + i + 1);
    EXPECT_EQ(clock.time, display.pacer().tick_start(start + i + 1)) << "shown right at the tick's start";
  }
}

TEST_F(OffscreenDisplay, AFadeToBlackTakesOneRetracePerStepAndShowsEachPaletteAtOnce) {
  const std::int64_t start = ticks();
  for (int step = 0; step < kSteps; ++step) {
    display.wait_retrace();
    display.set_palette(palette);
    EXPECT_FALSE(display.pacer().tick_is_free()) << "the palette reached the window in its tick";
  }
  EXPECT_EQ(ticks(), start + kSteps);
  EXPECT_EQ(clock.sleeps.size(), static_cast<std::size_t>(kSteps));
}

TEST_F(OffscreenDisplay, AFadeToAPaletteWithPresentsKeepsTheRetraceRate) {
  // Each step's palette waits for its present, which shows both in the next tick.
  const std::int64_t start = ticks();
  for (int step = 0; step < kSteps; ++step) {
    display.set_palette(palette);
    display.present(frame);
    EXPECT_EQ(ticks(), start + step + 1);
  }
  EXPECT_EQ(clock.sleeps.size(), static_cast<std::size_t>(kSteps));
}

TEST_F(OffscreenDisplay, AFrameLateForItsTickIsShownWithoutWaiting) {
  display.present(frame);
  const std::size_t sleeps = clock.sleeps.size();
  clock.time = display.pacer().tick_start(ticks() + 3);  // the show spent three ticks drawing
  display.present(frame);
  EXPECT_EQ(clock.sleeps.size(), sleeps);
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
  // SDL reports the close button as a window event, and as a quit request for the last window.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
  EXPECT_TRUE(keyboard.key_waiting());
}

TEST_F(OffscreenDisplay, AQuitRequestIsAWaitingKey) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  EXPECT_TRUE(keyboard.key_waiting());
}

// Red, green, blue of one pixel of what the window shows.
std::array<int, 3> pixel_at(SDL_Window* window, int x, int y) {
  std::uint32_t argb = 0;
  SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(SDL_GetRenderer(window), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
  auto component = [argb](int shift) { return static_cast<int>(argb >> shift & 0xff); };
  return {component(16), component(8), component(0)};
}

TEST_F(OffscreenDisplay, ThePictureIsLetterboxedInTheColourOfPaletteEntryZero) {
  SDL_Window* window = show_window();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 800, 300);  // the picture is 400 wide, bars of 200 either side
  keyboard.key_waiting();  // lets the window see its new size
  frame.fill(1);
  palette[0] = 63;  // entry 0 red
  palette[3 + 1] = 32;  // entry 1 half green
  display.set_palette(palette);
  display.present(frame);
  EXPECT_EQ(pixel_at(window, 10, 150), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel_at(window, 790, 10), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel_at(window, 400, 150), (std::array<int, 3>{0, 130, 0}));

  // A new palette shows on the frame already there, without another present.
  display.wait_retrace();
  palette[3 + 2] = 63;
  display.set_palette(palette);
  EXPECT_EQ(pixel_at(window, 400, 150), (std::array<int, 3>{0, 130, 255}));
}

TEST(SdlDisplay, NoWindowWithoutADesktopAndTheErrorSaysSo) {
  // The X11 driver asked for by name, with no X server to talk to.
  testing::ScopedEnvironment driver("SDL_VIDEODRIVER", "x11");
  testing::ScopedEnvironment no_server("DISPLAY", nullptr);
  DisplayPreferences preferences;
  KeyLatch keys;
  SdlDisplay display(preferences, keys);
  EXPECT_TRUE(display.set_mode(kTextMode)) << "text mode needs no window";
  EXPECT_FALSE(display.set_mode(kGraphicsMode));
  EXPECT_NE(display.error().find("no display to open a window on"), std::string::npos) << display.error();
}

TEST(DisplayPreferences, ScalingIsPixelPerfectOnlyWhenTheEnvironmentSaysSo) {
  struct Case {
    const char* value;
    Scaling scaling;
  };
  for (Case c : {Case{nullptr, Scaling::four_thirds}, Case{"", Scaling::four_thirds},
                 Case{"pixel-perfect", Scaling::pixel_perfect}, Case{"4:3", Scaling::four_thirds},
                 Case{"crisp", Scaling::four_thirds}}) {
    testing::ScopedEnvironment scaling("DEMO3_SCALING", c.value);
    EXPECT_EQ(display_preferences_from_environment().scaling, c.scaling) << (c.value ? c.value : "unset");
    EXPECT_FALSE(display_preferences_from_environment().full_screen);
  }
}

}  // namespace
}  // namespace demo3
