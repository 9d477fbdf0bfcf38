// The water: two integer height fields stepped with a damped wave rule, the picture below shaded by
// the surface's slope, the border blanked, and the drops that disturb the surface.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace demo3 {

class Random;

struct Water {
  std::array<std::array<std::int32_t, kFrameSize>, 2> ripples{};
  std::int32_t cur_ripple_buffer = 0;
};

void water_process(Water& water);
void switch_cur_ripple_buffer(Water& water);
void water_render(const Water& water, const Frame& texture, Frame& frame);
void mustaa_reunat(Frame& frame);
void generate_a_drop(Water& water, int x, int y, std::int32_t value);
void generate_a_random_drop(Water& water, Random& random);

}  // namespace demo3
