// The credits scene: the font palette, a blank frame, the seven lines, the fade-in and one poll more.
#include "effects/credits_scene.h"

#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "effects/credits.h"
#include "effects/show.h"
#include "image/pcx.h"

namespace demo3 {

LoopEntry credits_scene(Stage& stage, Show& show, const PlayStatus&) {
  if (show.picture_state != PictureState::third_due) return LoopEntry::poll;
  show.picture_state = PictureState::first_due;
  loadpal(stage.files, "fontmap.pcx", show.ramp_pal);
  clear(show.doublebuffer);
  // The palette on screen is still black from the fade before, so this present shows nothing.
  present_frame(stage.display, show.doublebuffer);
  setpal(stage.display, show.ramp_pal);
  draw_credits(show.fontmap, show.doublebuffer);
  present_frame(stage.display, show.doublebuffer);
  fadetopalette(stage.display, show.doublebuffer, show.black_pal, show.ramp_pal);
  // Its status is not acted on: the loop's own poll follows at once.
  stage.music.update_info();
  return LoopEntry::poll;
}

}  // namespace demo3
