// The one off-screen frame and the five display operations that reach the adapter.
#pragma once

#include <string>

#include "platform/platform.h"

namespace demo3 {

void clear(Frame& picture);
// Switches the video mode. A graphics mode that cannot be had ends the program (status 1); text
// mode can always be had.
void SetMode(DisplayDevice& display, int mode);
void setpal(DisplayDevice& display, const Palette& palette);
// The message of a graphics mode that cannot be had, with the device's reason; a platform that finds
// out before the show starts says the same.
std::string no_display_message(const std::string& why);
void waitsync(DisplayDevice& display);
void present_frame(DisplayDevice& display, const Frame& doublebuffer);

}  // namespace demo3
