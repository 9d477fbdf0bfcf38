// The software path of the window: our own scaling straight into the window's surface, and only the
// rows that changed sent to the desktop.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/realtime/picture_scaler.h"

namespace demo3 {

class SurfacePresenter {
 public:
  // False with the error when the window has no surface to draw into.
  bool open(SDL_Window* window, std::string& error);
  void close();

  void set_scaling(Scaling scaling) { scaler_.set_scaling(scaling); }
  // `whole_window` draws and sends every row, for a window whose pixels may have been lost.
  void draw(const Frame& frame, const Palette& palette, bool whole_window);

 private:
  struct Destroy {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  SDL_Surface* target_for(SDL_Surface* window_surface, bool& kept);

  SDL_Window* window_ = nullptr;
  SDL_Surface* drawn_surface_ = nullptr;  // the window surface of the last draw, to tell a new one
  Size drawn_size_;
  // Drawn into when the window's pixel format is not 32-bit RGB, then converted by SDL.
  std::unique_ptr<SDL_Surface, Destroy> staging_;
  PictureScaler scaler_;
};

}  // namespace demo3
