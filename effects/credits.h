// The credits: seven lines of the show's font on the frame, drawn once at position 25.
#pragma once

#include "image/font_strip.h"
#include "platform/platform.h"

namespace demo3 {

// Draws the seven lines over the frame; the font's pixels of 0 leave the frame as it was.
void draw_credits(const FontStrip& fontmap, Frame& frame);

}  // namespace demo3
