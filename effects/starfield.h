// The starfield: 500 stars flying along the viewing axis, each erasing its own pixel before it
// moves; a pass says what an erase writes back, how far the stars move and where they may show.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace demo3 {

class Random;

struct Star {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

inline constexpr int kStarCount = 500;
using Stars = std::array<Star, kStarCount>;

// How one pass treats the frame.
struct StarPass {
  const Frame* background = nullptr;  // what an erase writes back; nullptr writes 0
  std::int32_t step = 0;  // subtracted from every z; negative values make stars recede
  bool draw_over_anything = false;  // false: a star shows only where the frame holds 0
};

void randomize_star(Star& star, Random& random);
// Start-up: every star its first random place, star 0 to 499 in order.
void place_stars(Stars& stars, Random& random);
// Erase, move, respawn and draw each star in index order.
void star_pass(Stars& stars, Random& random, Frame& frame, const StarPass& pass);

}  // namespace demo3
