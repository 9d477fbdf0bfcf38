// Everything the show holds for the whole run: the frame, the palettes and pictures, the effects'
// buffers, the music's play status and the loop state the scenes share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "demo/random.h"
#include "demo/timeline.h"
#include "effects/plasma.h"
#include "effects/starfield.h"
#include "effects/water.h"
#include "image/bitmaps.h"
#include "music/sound_system.h"
#include "platform/platform.h"

namespace demo3 {

struct Demo {
  explicit Demo(Platform& platform_services) : platform(platform_services) {}

  Platform& platform;
  Random random;

  Frame doublebuffer{};

  Palette black_pal{};
  Palette grey_pal{};
  Palette ramp_pal{};
  Palette earth_pal{};
  Palette fade_pal{};
  Palette ripple_texture_pal{};

  Frame ripple_texture{};
  Frame earth_image{};

  Plasma plasma1;
  Water water;
  Stars stars{};
  WaveTables waves;

  Bitmap presents;
  Bitmap makers;
  Bitmap assembly;
  Bitmap pitihan;
  std::vector<std::uint8_t> fontmap;

  Music music;

  // Loop state.
  std::int32_t end_flag = 0;
  std::uint8_t path_phase = 0;
  std::int32_t picture_state = 1;
  std::array<std::int32_t, 64> row_flags{};
  std::int32_t water_palette_set = 0;
  std::int32_t earth_fade_done = 0;
};

}  // namespace demo3
