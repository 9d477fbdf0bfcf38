// Palettes and fades. Fades change only the palette, one unit per component per step, so 63 steps
// always reach their target from any 6-bit start.
#include "display/palettes.h"

#include "display/frame_buffer.h"

namespace demo3 {

inline constexpr int kFadeSteps = 63;

void genpal(Palette& palette) {
  for (int k = 0; k < 64; ++k) {
    auto set = [&](int entry, int red, int green) {
      palette[entry * 3] = static_cast<std::uint8_t>(red);
      palette[entry * 3 + 1] = static_cast<std::uint8_t>(green);
      palette[entry * 3 + 2] = 0;
    };
    set(k, 0, 0);
    set(64 + k, k, 0);
    set(128 + k, 63, k);
    set(192 + k, 63 - k, 63 - k);
  }
}

// Each fade works on its own copy, fade_pal, which holds the palette last shown.
void fadetoblack(DisplayDevice& display, const Palette& from) {
  Palette fade_pal = from;
  for (int step = 0; step < kFadeSteps; ++step) {
    for (auto& component : fade_pal) {
      if (component != 0) --component;
    }
    waitsync(display);
    setpal(display, fade_pal);
  }
}

void fadetopalette(DisplayDevice& display, const Frame& doublebuffer, const Palette& from,
                   const Palette& to) {
  Palette fade_pal = from;
  for (int step = 0; step < kFadeSteps; ++step) {
    for (int i = 0; i < kPaletteSize; ++i) {
      if (fade_pal[i] > to[i]) {
        --fade_pal[i];
      } else if (fade_pal[i] < to[i]) {
        ++fade_pal[i];
      }
    }
    setpal(display, fade_pal);
    present_frame(display, doublebuffer);
  }
}

}  // namespace demo3
