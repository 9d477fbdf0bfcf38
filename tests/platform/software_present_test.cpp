// The window's software path on SDL's offscreen video driver: chosen for a software renderer or by
// DEMO3_PRESENT, the letterboxed picture in the window's own surface, a palette change shown on the
// frame already there, and a resized window drawn whole.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/realtime/sdl_display.h"
#include "platform/realtime/window_keyboard.h"
#include "support/scoped_environment.h"

namespace demo3 {
namespace {

SDL_Window* show_window() {
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == "demo3") return window;
  }
  return nullptr;
}

// Red, green, blue of one pixel of the window's surface.
std::array<int, 3> surface_pixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return {-1, -1, -1};
  Uint32 pixel = 0;
  SDL_LockSurface(surface);
  std::memcpy(&pixel, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  SDL_UnlockSurface(surface);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return {r, g, b};
}

class PresentPathChoice : public ::testing::Test {
 protected:
  PresentPath path_opened() {
    DisplayPreferences preferences;
    KeyLatch keys;
    SdlDisplay display(preferences, keys);
    EXPECT_TRUE(display.set_mode(kGraphicsMode)) << display.error();
    PresentPath path = display.present_path();
    display.set_mode(kTextMode);
    return path;
  }

  testing::ScopedEnvironment video_driver{"SDL_VIDEODRIVER", "offscreen"};
  testing::ScopedEnvironment render_driver{"SDL_RENDER_DRIVER", nullptr};
  testing::ScopedEnvironment present_choice{"DEMO3_PRESENT", nullptr};
};

TEST_F(PresentPathChoice, ASoftwareRendererGivesTheSoftwarePathUnlessTheGpuIsAskedFor) {
  render_driver.set("software");
  EXPECT_EQ(path_opened(), PresentPath::software);
  present_choice.set("gpu");
  EXPECT_EQ(path_opened(), PresentPath::gpu);
  present_choice.set("software");
  EXPECT_EQ(path_opened(), PresentPath::software);
}

TEST(GlRendererName, SoftwareRasterisersAreTold) {
  EXPECT_TRUE(is_software_gl_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(is_software_gl_renderer("softpipe"));
  EXPECT_TRUE(is_software_gl_renderer("Software Rasterizer"));
  EXPECT_FALSE(is_software_gl_renderer("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"));
  EXPECT_FALSE(is_software_gl_renderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

class SoftwareWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display.set_mode(kGraphicsMode)) << display.error();
    ASSERT_EQ(display.present_path(), PresentPath::software);
    window = show_window();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { display.set_mode(kTextMode); }

  testing::ScopedEnvironment video_driver{"SDL_VIDEODRIVER", "offscreen"};
  testing::ScopedEnvironment present_choice{"DEMO3_PRESENT", "software"};
  DisplayPreferences preferences;
  KeyLatch keys;
  SdlDisplay display{preferences, keys};
  WindowKeyboard keyboard{display, keys};
  SDL_Window* window = nullptr;
  Frame frame{};
  Palette palette{};
};

TEST_F(SoftwareWindow, ThePictureIsLetterboxedInEntryZeroAndRecolouredWithoutAPresent) {
  SDL_SetWindowSize(window, 800, 300);  // the picture is 400 wide, bars of 200 either side
  keyboard.key_waiting();
  frame.fill(1);
  palette[0] = 63;  // entry 0 red
  palette[3 + 1] = 32;  // entry 1 half green
  display.set_palette(palette);
  display.present(frame);
  EXPECT_EQ(surface_pixel(window, 10, 150), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(surface_pixel(window, 790, 10), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(surface_pixel(window, 400, 150), (std::array<int, 3>{0, 130, 0}));

  display.wait_retrace();
  palette[3 + 2] = 63;
  display.set_palette(palette);
  EXPECT_EQ(surface_pixel(window, 400, 150), (std::array<int, 3>{0, 130, 255}));
}

TEST_F(SoftwareWindow, AResizedWindowIsDrawnWholeWithTheFrameAlreadyShown) {
  frame.fill(2);
  palette[2 * 3] = 63;  // entry 2 red, the border black
  display.set_palette(palette);
  display.present(frame);
  SDL_SetWindowSize(window, 400, 600);  // tall: the picture is 400x300 at y 150
  keyboard.key_waiting();  // the size change redraws without a present
  EXPECT_EQ(surface_pixel(window, 200, 10), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(surface_pixel(window, 200, 300), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(surface_pixel(window, 399, 449), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(surface_pixel(window, 200, 590), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace demo3
