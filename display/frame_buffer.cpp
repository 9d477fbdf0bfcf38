// The display operations: the show draws into one off-screen frame and hands it to the device whole.
#include "display/frame_buffer.h"

#include "display/program_end.h"

namespace demo3 {

void clear(Frame& picture) { picture.fill(0); }

std::string no_display_message(const std::string& why) {
  return "Cannot open the 320x200 display: " + why + "\n";
}

void SetMode(DisplayDevice& display, int mode) {
  if (!display.set_mode(mode)) {
    // The adapter this was written for always had the mode; a desktop may have no display at all.
    throw ProgramEnd(1, no_display_message(display.error()));
  }
}

void setpal(DisplayDevice& display, const Palette& palette) { display.set_palette(palette); }

void waitsync(DisplayDevice& display) { display.wait_retrace(); }

void present_frame(DisplayDevice& display, const Frame& doublebuffer) { display.present(doublebuffer); }

}  // namespace demo3
