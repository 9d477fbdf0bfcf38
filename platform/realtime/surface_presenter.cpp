// A window surface keeps its pixels from one update to the next, so unchanged rows are neither drawn
// nor sent again; a new surface (after a resize) is drawn whole.
#include "platform/realtime/surface_presenter.h"

namespace demo3 {
namespace {

// The channel masks are compared rather than the format's name, so a format with an alpha channel
// passes too; what matters is that the scaler's 32-bit pixels can be stored unchanged.
bool is_xrgb8888(const SDL_PixelFormat& format) {
  return format.BytesPerPixel == 4 && format.Rmask == 0x00ff0000u && format.Gmask == 0x0000ff00u &&
         format.Bmask == 0x000000ffu;
}

}  // namespace

// Only the window is remembered. Its surface belongs to SDL and is fetched again at each draw, as
// a resize replaces it.
bool SurfacePresenter::open(SDL_Window* window, std::string& error) {
  close();
  if (SDL_GetWindowSurface(window) == nullptr) {
    error = std::string("the window has no surface to draw into: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  return true;
}

void SurfacePresenter::close() {
  window_ = nullptr;
  drawn_surface_ = nullptr;
  drawn_size_ = {};
  staging_.reset();
}

// Picks the surface to scale into and tells through `kept` whether it still holds the last
// picture, which is what permits drawing changed rows alone.
SDL_Surface* SurfacePresenter::target_for(SDL_Surface* window_surface, bool& kept) {
  Size size{window_surface->w, window_surface->h};
  // The size is compared as well as the pointer, since a new surface may be allocated at the
  // address of the old one.
  kept = window_surface == drawn_surface_ && size == drawn_size_;
  drawn_surface_ = window_surface;
  drawn_size_ = size;
  if (is_xrgb8888(*window_surface->format)) {
    staging_.reset();
    return window_surface;
  }
  // Also reached with `kept` true if creating the staging surface failed last time: the window
  // surface was already recorded then, but a fresh staging surface holds no picture, so `kept` is
  // cleared.
  if (!staging_ || !kept) {
    staging_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!staging_) return nullptr;
    // SDL gives surfaces with an alpha channel blending by default; without it the blit copies the
    // colours whatever their alpha.
    SDL_SetSurfaceBlendMode(staging_.get(), SDL_BLENDMODE_NONE);
    kept = false;
  }
  return staging_.get();
}

void SurfacePresenter::draw(const Frame& frame, const Palette& palette, bool whole_window) {
  if (window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  bool kept = false;
  SDL_Surface* target = target_for(surface, kept);
  if (target == nullptr || SDL_LockSurface(target) != 0) return;
  RowSpan rows = scaler_.draw(frame, palette, static_cast<std::uint32_t*>(target->pixels),
                              {target->w, target->h}, target->pitch, kept && !whole_window);
  // Unlocked before the blit, as SDL does not blit surfaces that are locked.
  SDL_UnlockSurface(target);
  if (rows.empty()) return;
  // The span's end is exclusive: rows 10 to 14 make a band of height 4.
  SDL_Rect band{0, rows.begin, surface->w, rows.end - rows.begin};
  if (target != surface) SDL_BlitSurface(target, &band, surface, &band);
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

}  // namespace demo3
