// The bright ramp that shows the logos at half value over the third teddy picture, at entries 192..239,
// and the few entries outside it where the starfield's logo falls when halved.
#pragma once

#include "colour.h"

namespace pictures {

inline constexpr int kLogoRampFirst = 192;
inline constexpr int kLogoRampLast = 239;

// The ramp, and the starfield logo's halved values in colours taken from it.
void paint_logo_ramp(Palette& palette);
// The colour of entry `index` as that picture shows the overlays: what paint_logo_ramp gives it, else
// black below the ramp and white above it.
Rgb logo_colour(int index);
// A sheet value as the third picture's overlay writes it: a signed byte halved toward zero.
int halved(int value);

}  // namespace pictures
