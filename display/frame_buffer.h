// The one off-screen frame and the five display operations that reach the adapter.
#pragma once

#include "platform/platform.h"

namespace demo3 {

struct Demo;

void clear(Frame& picture);
// Switches the video mode. A graphics mode that cannot be had ends the program (status 1).
void SetMode(Demo& demo, int mode);
void setpal(Demo& demo, const Palette& palette);
void waitsync(Demo& demo);
void present_frame(Demo& demo);

}  // namespace demo3
