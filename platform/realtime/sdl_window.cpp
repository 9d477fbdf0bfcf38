// The window and the choice of who scales into it: a hardware renderer does the scaling on the GPU;
// where the renderer is software, our own scaling costs a fraction of its general-purpose one.
#include "platform/realtime/sdl_window.h"

#include "platform/common/screen_geometry.h"
#include "platform/realtime/window_icon.h"

namespace demo3 {
namespace {

std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Task bars and window switchers show it; a window without one is still a window.
void set_icon(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(kWindowIcon.rgb),
                                                         kWindowIcon.width, kWindowIcon.height, 24,
                                                         kWindowIcon.width * 3, SDL_PIXELFORMAT_RGB24);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

Size usable_desktop() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {};
  return {bounds.w, bounds.h};
}

}  // namespace

bool sdl_video_has_desktop() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  // SDL falls back to drivers that show nothing when there is no desktop; only asking for one by
  // name makes it count as a screen.
  std::string name = driver;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return (name != "offscreen" && name != "dummy") || (requested != nullptr && name == requested);
}

bool start_sdl_video(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdl_error("no display to open a window on");
    return false;
  }
  if (!sdl_video_has_desktop()) {
    error = kNoDesktop;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

bool SdlWindow::open(bool full_screen, Scaling scaling, std::string& error) {
  close();
  textures_.set_scaling(scaling);
  surface_.set_scaling(scaling);
  if (!start_sdl_video(error)) return false;
  video_started_ = true;
  Size size = first_window_size(usable_desktop());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow("demo3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, flags));
  if (!window_) {
    error = sdl_error("the window could not be created");
    close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);
  set_icon(window_.get());
  if (!choose_path(error)) {
    close();
    return false;
  }
  if (full_screen) SDL_ShowCursor(SDL_DISABLE);
  return true;
}

bool SdlWindow::choose_path(std::string& error) {
  // No present-vsync, whatever the environment asks: the emulated retrace paces the show, and a
  // 60 Hz monitor must not slow it.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
  // The window's surface straight on the desktop's own buffer, not through an OpenGL texture; SDL
  // decides this once, at the first surface any renderer asks for.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PresentPath wanted = present_path_from_environment();
  bool software_first =
      wanted == PresentPath::software || (wanted == PresentPath::automatic && !gpu_render_node_available());
  if (software_first) {
    path_ = PresentPath::software;
    if (surface_.open(window_.get(), error)) return true;
    if (wanted == PresentPath::software) return false;
  }
  path_ = PresentPath::gpu;
  if (!textures_.open(window_.get(), error)) return false;
  if (wanted == PresentPath::gpu || software_first || !renderer_draws_in_software(textures_.renderer())) {
    return true;
  }
  // A software renderer: our own scaling instead, where the window has a surface of its own.
  textures_.close();
  if (surface_.open(window_.get(), error)) {
    path_ = PresentPath::software;
    return true;
  }
  return textures_.open(window_.get(), error);
}

void SdlWindow::toggle_full_screen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::close() {
  textures_.close();
  surface_.close();
  window_.reset();
  path_ = PresentPath::automatic;
  if (video_started_) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
  }
}

void SdlWindow::draw(const Frame& frame, const Palette& palette) {
  if (path_ == PresentPath::software) {
    surface_.draw(frame, palette, false);
  } else if (is_open()) {
    textures_.draw(frame, palette);
  }
}

void SdlWindow::redraw(const Frame& frame, const Palette& palette) {
  if (path_ == PresentPath::software) {
    surface_.draw(frame, palette, true);
  } else if (is_open()) {
    textures_.draw(frame, palette);
  }
}

}  // namespace demo3
