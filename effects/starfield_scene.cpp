// The starfield scene: per position the pass's speed and background, the earth picture's grey
// flash with its row triggers, and the logo added over the last two positions.
#include "effects/starfield_scene.h"

#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "effects/show.h"

namespace demo3 {
namespace {

// Firing makes the next frame flash again.
void row_triggers(Show& show, std::uint32_t row) {
  for (std::uint32_t trigger : kRowTriggers) {
    if (row < trigger || show.row_flags[trigger] != 0) continue;
    show.row_flags[trigger] = 1;
    show.earth_fade_done = 0;
    if (trigger == kFirstPictureDueRow) show.picture_state = PictureState::first_due;
  }
}

void flash_earth(DisplayDevice& display, Show& show) {
  show.earth_fade_done = 1;
  setpal(display, show.grey_pal);
  present_frame(display, show.doublebuffer);
  show.doublebuffer = show.earth_image;
  fadetopalette(display, show.doublebuffer, show.grey_pal, show.earth_pal);
}

}  // namespace

LoopEntry starfield_scene(Stage& stage, Show& show, const PlayStatus& status) {
  const std::uint32_t position = status.position;
  StarPass pass{.background = &show.earth_image, .step = 1, .draw_over_anything = false};
  if (position == 12) {
    // Over whatever the previous scene left: erased with 0, drawn over anything, as fast as the row.
    pass.background = nullptr;
    pass.step = static_cast<std::int32_t>(status.row);
    pass.draw_over_anything = true;
  } else if (position == 13) {
    if (show.earth_fade_done == 0) flash_earth(stage.display, show);
    row_triggers(show, status.row);
  } else if (position == 16 || position == 17) {
    ++show.path_phase;
    pass.step = show.waves.wave_sin66[show.path_phase];
  } else if (position == 18 || position == 19) {
    ++show.path_phase;
    pass.step = show.waves.wave_sin30[show.path_phase];
  }
  star_pass(show.stars, show.random, show.doublebuffer, pass);
  // Added again every frame onto what the last frame left: only star erases restore the picture below.
  if (position == 18 || position == 19) bdraw_special(show.bitmaps.pitihan, show.doublebuffer);
  present_frame(stage.display, show.doublebuffer);
  return LoopEntry::poll;
}

}  // namespace demo3
