// The starfield of positions 12 to 19: 500 stars flying along the viewing axis, each erasing its own
// pixel before it moves, first over the last water frame, then over the earth picture.
#pragma once

#include <array>
#include <cstdint>

namespace demo3 {

struct Demo;
class Random;

struct Star {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
};

inline constexpr int kStarCount = 500;
using Stars = std::array<Star, kStarCount>;

void randomize_star(Star& star, Random& random);
// Start-up: every star its first random place, star 0 to 499 in order.
void place_stars(Stars& stars, Random& random);
// One pass of positions 12 to 19.
void starfield_scene(Demo& demo);

}  // namespace demo3
