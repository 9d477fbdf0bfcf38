// The window that stands for the 320x200 screen: the frame through its palette at 4:3 with sharp-edged
// pixels, or pixel-perfect, with a border in the colour of palette entry 0, as a VGA's overscan
// border shows it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/realtime/present_path.h"
#include "platform/realtime/surface_presenter.h"
#include "platform/realtime/texture_presenter.h"

namespace demo3 {

// The reason given where no driver has a desktop someone can see.
inline constexpr const char* kNoDesktop =
    "no desktop to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";

// Whether SDL's started video driver stands for a desktop someone can see.
bool sdl_video_has_desktop();

// Starts SDL's video on a desktop someone can see (one more SDL_InitSubSystem to quit); false with
// the reason, and nothing left started, otherwise.
bool start_sdl_video(std::string& error);

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { close(); }

  // Opens the window titled "demo3": resizable, or on the whole desktop when full_screen is set; the
  // picture scaled as `scaling` says.
  bool open(bool full_screen, Scaling scaling, std::string& error);
  void close();
  bool is_open() const { return window_ != nullptr; }
  // Which path draws the picture, once open.
  PresentPath path() const { return path_; }

  // Between window and the whole desktop; the picture keeps its 4:3 rectangle, scaling and border.
  void toggle_full_screen();

  void draw(const Frame& frame, const Palette& palette);
  // Draws everything again, for a window resized or exposed.
  void redraw(const Frame& frame, const Palette& palette);
  // The renderer lost its textures (a device or target reset); they are made again on the next draw.
  void forget_textures() { textures_.forget_textures(); }

 private:
  struct Destroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  bool choose_path(std::string& error);

  bool video_started_ = false;
  std::unique_ptr<SDL_Window, Destroy> window_;
  PresentPath path_ = PresentPath::automatic;
  TexturePresenter textures_;
  SurfacePresenter surface_;
};

}  // namespace demo3
