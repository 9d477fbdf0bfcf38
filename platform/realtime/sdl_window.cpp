// Two scaling steps, as some game ports do: nearest-neighbour to a whole multiple of 320x200 in a
// render target, then linear filtering down to the 4:3 rectangle, so pixels stay sharp-edged without
// the uneven widths of a plain nearest scale to a non-multiple size.
#include "platform/realtime/sdl_window.h"

#include <array>
#include <cstdint>

#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

Size usable_desktop() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {};
  return {bounds.w, bounds.h};
}

std::uint32_t argb(const Palette& palette, int entry) {
  return 0xff000000u | std::uint32_t{vga_component_to_8bit(palette[entry * 3])} << 16 |
         std::uint32_t{vga_component_to_8bit(palette[entry * 3 + 1])} << 8 |
         vga_component_to_8bit(palette[entry * 3 + 2]);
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

bool SdlWindow::open(bool full_screen, std::string& error) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdl_error("no display to open a window on");
    return false;
  }
  video_started_ = true;
  if (!sdl_video_has_desktop()) {
    error = "no desktop to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    close();
    return false;
  }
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
  // No present-vsync, whatever the environment asks: the emulated retrace paces the show, and a
  // 60 Hz monitor must not slow it.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    error = sdl_error("the window has no renderer that can draw into textures");
    close();
    return false;
  }
  if (full_screen) SDL_ShowCursor(SDL_DISABLE);
  return true;
}

void SdlWindow::toggle_full_screen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::close() {
  forget_textures();
  renderer_.reset();
  window_.reset();
  if (video_started_) {
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
  }
}

void SdlWindow::forget_textures() {
  upscaled_texture_.reset();
  frame_texture_.reset();
  upscaled_size_ = {};
}

bool SdlWindow::make_textures(Size upscaled) {
  SDL_Renderer* renderer = renderer_.get();
  if (!frame_texture_) {
    frame_texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           kScreenWidth, kScreenHeight));
    if (!frame_texture_) return false;
    SDL_SetTextureScaleMode(frame_texture_.get(), SDL_ScaleModeNearest);
  }
  if (!upscaled_texture_ || upscaled_size_ != upscaled) {
    upscaled_texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                              upscaled.width, upscaled.height));
    if (!upscaled_texture_) return false;
    SDL_SetTextureScaleMode(upscaled_texture_.get(), SDL_ScaleModeLinear);
    upscaled_size_ = upscaled;
  }
  return true;
}

void SdlWindow::upload(const Frame& frame, const Palette& palette) {
  std::array<std::uint32_t, 256> colours;
  for (int entry = 0; entry < 256; ++entry) colours[entry] = argb(palette, entry);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_texture_.get(), nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* source = frame.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[source[x]];
  }
  SDL_UnlockTexture(frame_texture_.get());
}

void SdlWindow::draw(const Frame& frame, const Palette& palette) {
  if (!is_open()) return;
  SDL_Renderer* renderer = renderer_.get();
  Size output;
  if (SDL_GetRendererOutputSize(renderer, &output.width, &output.height) != 0) return;
  Rect picture = picture_rect(output);
  if (!make_textures(upscale_size({picture.width, picture.height}))) return;
  upload(frame, palette);

  SDL_SetRenderTarget(renderer, upscaled_texture_.get());
  SDL_RenderCopy(renderer, frame_texture_.get(), nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);

  SDL_SetRenderDrawColor(renderer, vga_component_to_8bit(palette[0]), vga_component_to_8bit(palette[1]),
                         vga_component_to_8bit(palette[2]), 255);
  SDL_RenderClear(renderer);
  SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(renderer, upscaled_texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace demo3
