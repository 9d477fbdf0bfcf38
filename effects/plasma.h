// The plasma of positions 0 to 2: six summed wave tables seen through the ramp palette.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace demo3 {

struct Plasma {
  std::array<std::array<float, 256>, 6> table{};
  std::array<std::uint8_t, 6> phase{};
};

void init_plasma(Plasma& plasma);
// Renders one frame into every pixel of the frame, then advances the phases.
void make_plasma(Plasma& plasma, Frame& frame);

}  // namespace demo3
