// Palettes and fades: all colour changes of the show are palette changes over an unchanged frame.
#pragma once

#include "platform/platform.h"

namespace demo3 {

// Black, black to red, red to yellow, yellow back to black: four blocks of 64 entries.
void genpal(Palette& palette);
// 63 steps towards black, one retrace apart; nothing is presented.
void fadetoblack(DisplayDevice& display, const Palette& from);
// 63 steps from one palette to another, presenting the frame at each step.
void fadetopalette(DisplayDevice& display, const Frame& doublebuffer, const Palette& from, const Palette& to);

}  // namespace demo3
