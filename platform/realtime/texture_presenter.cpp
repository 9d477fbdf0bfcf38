// Two scaling steps, as some game ports do: nearest-neighbour to a whole multiple of 320x200 in a
// render target, then linear filtering down to the 4:3 rectangle, so pixels stay sharp-edged without
// the uneven widths of a plain nearest scale to a non-multiple size. A rectangle that is a whole
// multiple itself (always, pixel-perfect) takes the nearest step alone.
#include "platform/realtime/texture_presenter.h"

#include <array>
#include <cstdint>

#include "platform/common/vga_colour.h"

namespace demo3 {

// An earlier renderer is destroyed first, because SDL allows a window only one.
bool TexturePresenter::open(SDL_Window* window, std::string& error) {
  close();
  renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    error = std::string("the window has no renderer that can draw into textures: ") + SDL_GetError();
    return false;
  }
  return true;
}

void TexturePresenter::close() {
  // Textures go before the renderer: destroying a renderer frees its textures too, and the
  // pointers held here would then be freed twice.
  forget_textures();
  renderer_.reset();
}

void TexturePresenter::forget_textures() {
  upscaled_texture_.reset();
  frame_texture_.reset();
  upscaled_size_ = {};
}

// Makes only what is absent or of the wrong size, so after the first draw a call usually creates
// nothing. On false, draw() gives up this picture and the next draw tries again.
bool TexturePresenter::make_textures(Size upscaled) {
  SDL_Renderer* renderer = renderer_.get();
  if (!frame_texture_) {
    frame_texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           kScreenWidth, kScreenHeight));
    if (!frame_texture_) return false;
    SDL_SetTextureScaleMode(frame_texture_.get(), SDL_ScaleModeNearest);
  }
  // The render target is released when the picture needs no second step, and its size cleared with
  // it, so that a later resize builds a new one.
  if (upscaled == Size{}) {
    upscaled_texture_.reset();
    upscaled_size_ = {};
  } else if (!upscaled_texture_ || upscaled_size_ != upscaled) {
    upscaled_texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                              upscaled.width, upscaled.height));
    if (!upscaled_texture_) return false;
    // Linear applies when this texture is the source, in the final copy to the window; the
    // enlargement into it is governed by the frame texture's nearest mode.
    SDL_SetTextureScaleMode(upscaled_texture_.get(), SDL_ScaleModeLinear);
    upscaled_size_ = upscaled;
  }
  return true;
}

void TexturePresenter::upload(const Frame& frame, const Palette& palette) {
  // The palette is converted once per frame, so each pixel costs one lookup. An entry takes three
  // components: entry 2 starts at index 6.
  std::array<std::uint32_t, 256> colours;
  for (int entry = 0; entry < 256; ++entry)
    colours[entry] = vga_argb(&palette[static_cast<std::size_t>(entry) * 3]);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_texture_.get(), nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    // The pitch is in bytes and may be more than a row's pixels take, so the row's start is found
    // on a byte pointer before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    const std::uint8_t* source = frame.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[source[x]];
  }
  SDL_UnlockTexture(frame_texture_.get());
}

void TexturePresenter::draw(const Frame& frame, const Palette& palette) {
  SDL_Renderer* renderer = renderer_.get();
  if (renderer == nullptr) return;
  Size output;
  if (SDL_GetRendererOutputSize(renderer, &output.width, &output.height) != 0) return;
  Rect picture = picture_rect(output, scaling_);
  Size upscaled = upscale_size({picture.width, picture.height});
  // A 1600x1200 picture is 5 times 320 and 6 times 200, so one nearest step does; 960x720 is 3
  // times as wide but 3.6 times as high and needs the render target.
  bool whole_multiple = upscaled == Size{picture.width, picture.height};
  if (!make_textures(whole_multiple ? Size{} : upscaled)) return;
  upload(frame, palette);
  if (!whole_multiple) {
    SDL_SetRenderTarget(renderer, upscaled_texture_.get());
    SDL_RenderCopy(renderer, frame_texture_.get(), nullptr, nullptr);
    // Back to the window before the clear and the final copy, which would otherwise land in the
    // texture.
    SDL_SetRenderTarget(renderer, nullptr);
  }

  // The clear paints the borders round the picture in palette entry 0. It covers the whole window
  // each time, since the back buffer's contents are not kept after a present.
  SDL_SetRenderDrawColor(renderer, vga_component_to_8bit(palette[0]), vga_component_to_8bit(palette[1]),
                         vga_component_to_8bit(palette[2]), 255);
  SDL_RenderClear(renderer);
  SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
  SDL_RenderCopy(renderer, whole_multiple ? frame_texture_.get() : upscaled_texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace demo3
