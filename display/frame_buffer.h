// The one off-screen frame and the five display operations that reach the adapter.
#pragma once

#include "platform/platform.h"

namespace demo3 {

void clear(Frame& picture);
// Switches the video mode. A graphics mode that cannot be had ends the program (status 1); text
// mode can always be had.
void SetMode(DisplayDevice& display, int mode);
void setpal(DisplayDevice& display, const Palette& palette);
void waitsync(DisplayDevice& display);
void present_frame(DisplayDevice& display, const Frame& doublebuffer);

}  // namespace demo3
