// The bright ramp that shows the logos at half value over the third teddy picture, at entries 192..239.
#pragma once

#include "colour.h"

namespace pictures {

inline constexpr int kLogoRampFirst = 192;
inline constexpr int kLogoRampLast = 239;

void paint_logo_ramp(Palette& palette);
// The colour of entry `index` in that ramp (black below it, white above it).
Rgb logo_colour(int index);
// A sheet value as the third picture's overlay writes it: a signed byte halved toward zero.
int halved(int value);

}  // namespace pictures
