// The starfield's star pass: projection with truncating division, erase before move, respawn at the
// far depth, and a draw that may leave pixels already lit alone.
#include "effects/starfield.h"

#include "demo/random.h"

namespace demo3 {
namespace {

constexpr std::uint8_t kStarColour = 15;
constexpr std::int32_t kRespawnDepth = 256;

// The frame index of the star's pixel, or -1 when it falls outside columns 1..319 and rows 1..199.
int star_pixel(const Star& star) {
  // Integer division truncates towards zero, so stars just left of or above the centre round inwards.
  std::int32_t qx = star.x * 256 / star.z;
  std::int32_t qy = star.y * 256 / star.z;
  if (qx < -159 || qx > 159 || qy < -99 || qy > 99) return -1;
  return (qy + 100) * kScreenWidth + qx + 160;
}

}  // namespace

void randomize_star(Star& star, Random& random) {
  star.x = random.next() % 320 - 160;
  star.y = random.next() % 200 - 100;
  star.z = random.next() % 256 + 1;
}

void place_stars(Stars& stars, Random& random) {
  for (Star& star : stars) randomize_star(star, random);
}

void star_pass(Stars& stars, Random& random, Frame& frame, const StarPass& pass) {
  for (Star& star : stars) {
    if (int old_pixel = star_pixel(star); old_pixel >= 0) {
      frame[old_pixel] = pass.background != nullptr ? (*pass.background)[old_pixel] : 0;
    }
    star.z -= pass.step;
    if (star.z <= 0) {
      randomize_star(star, random);
      star.z = kRespawnDepth;
    }
    if (int new_pixel = star_pixel(star); new_pixel >= 0) {
      if (pass.draw_over_anything || frame[new_pixel] == 0) frame[new_pixel] = kStarColour;
    }
  }
}

}  // namespace demo3
