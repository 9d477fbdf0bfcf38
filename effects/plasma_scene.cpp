// The plasma scene: plasma, the title of the position, present; seen through the ramp palette.
#include "effects/plasma_scene.h"

#include "display/frame_buffer.h"
#include "effects/show.h"

namespace demo3 {

LoopEntry plasma_scene(Stage& stage, Show& show, const PlayStatus& status) {
  // The title of positions 0, 1 and 2.
  static constexpr Bitmap Bitmaps::*kTitles[] = {&Bitmaps::presents, &Bitmaps::assembly, &Bitmaps::makers};
  make_plasma(show.plasma1, show.doublebuffer);
  bdraw_special(show.bitmaps.*kTitles[status.position], show.doublebuffer);
  present_frame(stage.display, show.doublebuffer);
  return LoopEntry::poll;
}

}  // namespace demo3
