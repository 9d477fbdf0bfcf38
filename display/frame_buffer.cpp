// The display operations: the show draws into one off-screen frame and hands it to the device whole.
#include "display/frame_buffer.h"

#include "demo/demo3.h"
#include "demo/entry.h"

namespace demo3 {

void clear(Frame& picture) { picture.fill(0); }

void SetMode(Demo& demo, int mode) {
  if (!demo.platform.display.set_mode(mode)) {
    // The adapter this was written for always had the mode; a desktop may have no display at all.
    fail(demo, "Cannot open the 320x200 display: " + demo.platform.display.error() + "\n");
  }
}

void setpal(Demo& demo, const Palette& palette) { demo.platform.display.set_palette(palette); }

void waitsync(Demo& demo) { demo.platform.display.wait_retrace(); }

void present_frame(Demo& demo) { demo.platform.display.present(demo.doublebuffer); }

}  // namespace demo3
