// The page's painter, a small WebAssembly module of its own: the newest frame through its palette,
// scaled as the desktop's software path scales it (whole multiple, then linear, 4:3), into pixels the
// page's canvas takes as they are. It runs beside the canvas, in a worker where the browser has one.
#include <emscripten.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/realtime/picture_scaler.h"

namespace {

demo3::PictureScaler scaler;
demo3::Frame frame{};
demo3::Palette palette{};
std::vector<std::uint32_t> pixels;
demo3::Size pixels_size;
demo3::RowSpan drawn;

}  // namespace

extern "C" {

// Where the page writes the next frame's 64000 indices and its 768 palette components (0..63).
EMSCRIPTEN_KEEPALIVE std::uint8_t* painter_frame() { return frame.data(); }
EMSCRIPTEN_KEEPALIVE std::uint8_t* painter_palette() { return palette.data(); }

// Draws the frame into a picture of width x height pixels, R, G, B, A bytes each. Only the rows that
// changed since the last draw at that size are drawn again: rows [first, end) of the answers below.
EMSCRIPTEN_KEEPALIVE void painter_draw(int width, int height) {
  bool kept = pixels_size == demo3::Size{width, height};
  if (!kept) {
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    pixels_size = {width, height};
  }
  // The scaler writes 0xAARRGGBB words; with red and blue swapped in its palette they are the canvas's
  // R, G, B, A bytes in little-endian memory.
  demo3::Palette swapped = palette;
  for (std::size_t entry = 0; entry < swapped.size(); entry += 3)
    std::swap(swapped[entry], swapped[entry + 2]);
  drawn = scaler.draw(frame, swapped, pixels.data(), pixels_size, width * 4, kept);
}

EMSCRIPTEN_KEEPALIVE std::uint32_t* painter_pixels() { return pixels.data(); }
EMSCRIPTEN_KEEPALIVE int painter_first_row() { return drawn.begin; }
EMSCRIPTEN_KEEPALIVE int painter_end_row() { return drawn.end; }

}  // extern "C"
