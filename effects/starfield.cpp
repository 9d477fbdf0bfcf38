// The starfield of positions 12 to 19: the star pass, and per position its speed, its background, the
// earth picture's grey flash with its row triggers, and the logo added over the last two positions.
#include "effects/starfield.h"

#include "demo/demo3.h"
#include "demo/random.h"
#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "image/bitmaps.h"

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

// Each fires once until a picture load clears row_flags; firing makes the next frame flash again.
void row_triggers(Demo& demo) {
  const std::uint32_t row = demo.music.row;
  if (row > 15 && demo.row_flags[16] == 0) {
    demo.row_flags[16] = 1;
    demo.earth_fade_done = 0;
    demo.picture_state = 0;
  }
  if (row > 19 && demo.row_flags[20] == 0) {
    demo.row_flags[20] = 1;
    demo.earth_fade_done = 0;
  }
  if (row > 51 && demo.row_flags[52] == 0) {
    demo.row_flags[52] = 1;
    demo.earth_fade_done = 0;
  }
}

void flash_earth(Demo& demo) {
  demo.earth_fade_done = 1;
  setpal(demo, demo.grey_pal);
  present_frame(demo);
  demo.doublebuffer = demo.earth_image;
  fadetopalette(demo, demo.grey_pal, demo.earth_pal);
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

void starfield_scene(Demo& demo) {
  const std::uint32_t position = demo.music.position;
  StarPass pass{.background = &demo.earth_image, .step = 1, .draw_over_anything = false};
  if (position == 12) {
    // Over whatever the previous scene left: erased with 0, drawn over anything, as fast as the row.
    pass.background = nullptr;
    pass.step = static_cast<std::int32_t>(demo.music.row);
    pass.draw_over_anything = true;
  } else if (position == 13) {
    if (demo.earth_fade_done == 0) flash_earth(demo);
    row_triggers(demo);
  } else if (position == 16 || position == 17) {
    ++demo.path_phase;
    pass.step = demo.waves.wave_sin66[demo.path_phase];
  } else if (position == 18 || position == 19) {
    ++demo.path_phase;
    pass.step = demo.waves.wave_sin30[demo.path_phase];
  }
  star_pass(demo.stars, demo.random, demo.doublebuffer, pass);
  // Added again every frame onto what the last frame left: only star erases restore the picture below.
  if (position == 18 || position == 19) bdraw_special(demo.pitihan, demo.doublebuffer);
  present_frame(demo);
}

}  // namespace demo3
