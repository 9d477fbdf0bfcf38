// The GPU path of the window: the frame through its palette into a 320x200 streaming texture, which
// the renderer scales to the picture's rectangle and letterboxes in the colour of palette entry 0.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/common/screen_geometry.h"
#include "platform/platform.h"

namespace demo3 {

class TexturePresenter {
 public:
  // Makes the window's renderer; false with the error when there is none that can draw into textures.
  bool open(SDL_Window* window, std::string& error);
  void close();
  SDL_Renderer* renderer() const { return renderer_.get(); }
  void set_scaling(Scaling scaling) { scaling_ = scaling; }

  void draw(const Frame& frame, const Palette& palette);
  // The renderer lost its textures (a device or target reset); they are made again on the next draw.
  void forget_textures();

 private:
  struct Destroy {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  // An empty size makes no render target: the frame's texture is drawn to the window straight.
  bool make_textures(Size upscaled);
  void upload(const Frame& frame, const Palette& palette);

  std::unique_ptr<SDL_Renderer, Destroy> renderer_;
  std::unique_ptr<SDL_Texture, Destroy> frame_texture_;  // 320x200, streamed every draw
  std::unique_ptr<SDL_Texture, Destroy> upscaled_texture_;  // the whole-multiple nearest copy
  Size upscaled_size_;
  Scaling scaling_ = Scaling::four_thirds;
};

}  // namespace demo3
