// The picture sequence's pass carried out: loads and fades under the black palette, the overlay at
// position 23 and the fade to black at 24.
#include "effects/picture_sequence_scene.h"

#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "effects/show.h"
#include "image/pcx.h"

namespace demo3 {
namespace {

// Runs while the screen is black; the fade's first present is the picture's first appearance.
void load_and_fade_in(Stage& stage, Show& show, std::string_view file_name) {
  loadpcx(stage.files, file_name, show.doublebuffer);
  show.row_flags.fill(0);
  loadpal(stage.files, file_name, show.ramp_pal);
  fadetopalette(stage.display, show.doublebuffer, show.black_pal, show.ramp_pal);
}

}  // namespace

LoopEntry picture_sequence_scene(Stage& stage, Show& show, const PlayStatus& status) {
  const PicturePass pass = picture_pass(status.position, show.picture_state);
  if (!pass.picture.empty()) {
    setpal(stage.display, show.black_pal);
    if (pass.black_first) present_frame(stage.display, show.doublebuffer);
    load_and_fade_in(stage, show, pass.picture);
  }
  if (pass.overlay) {
    bdraw(show.bitmaps.assembly, show.doublebuffer);
    bdraw(show.bitmaps.pitihan, show.doublebuffer);
    present_frame(stage.display, show.doublebuffer);
  }
  if (pass.fade_to_black) fadetoblack(stage.display, show.ramp_pal);
  show.picture_state = pass.next;
  return LoopEntry::poll;
}

}  // namespace demo3
