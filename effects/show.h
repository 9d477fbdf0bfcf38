// What the scenes share for the whole run: the frame, the palettes and pictures, the effects'
// buffers and the loop state that carries the show from one scene to the next.
#pragma once

#include <array>
#include <cstdint>

#include "demo/random.h"
#include "effects/picture_sequence.h"
#include "effects/plasma.h"
#include "effects/starfield.h"
#include "effects/water.h"
#include "effects/wave_tables.h"
#include "image/bitmaps.h"
#include "image/font_strip.h"
#include "platform/platform.h"

namespace demo3 {

// Once-flags of the row triggers at position 13, indexed by the trigger's row (16, 20 and 52).
using RowFlags = std::array<std::int32_t, 64>;

struct Show {
  Random random;

  Frame doublebuffer{};

  Palette black_pal{};
  Palette grey_pal{};
  Palette ramp_pal{};
  Palette earth_pal{};
  Palette ripple_texture_pal{};

  Frame ripple_texture{};
  Frame earth_image{};

  Plasma plasma1;
  Water water;
  Stars stars{};
  WaveTables waves;

  Bitmaps bitmaps;
  FontStrip fontmap;

  // Loop state.
  std::int32_t end_flag = 0;
  std::uint8_t path_phase = 0;
  PictureState picture_state = PictureState::second_due;
  RowFlags row_flags{};
  std::int32_t water_palette_set = 0;
  std::int32_t earth_fade_done = 0;
};

}  // namespace demo3
