// What the three teddy scenes share: the entries their teddies are drawn with, and scenery helpers.
#pragma once

#include <functional>

#include "colour.h"
#include "shapes.h"
#include "teddy.h"

namespace pictures::scenery {

// The entries every scene gives its teddy; the rest of each palette is the scene's own.
inline constexpr int kOutline = 0;
inline const Ramp kDark = contiguous(1, 15);
inline const Ramp kFur = contiguous(64, 48);
inline const Ramp kMuzzle = contiguous(112, 16);
inline const Ramp kBackdrop = contiguous(128, 64);  // wall or sky

TeddyColours teddy_colours(const Ramp& ribbon, int glint, const Ramp& dark = kDark);
// Sets every pixel of rows y0..y1-1 to pixel(x, y).
void fill_rows(Picture& p, int y0, int y1, const std::function<int(int, int)>& pixel);
// A soft dark patch on whatever lies below, for a teddy sitting on it; only entries of `ramp` darken.
void ground_shadow(Picture& p, const Ellipse& e, const Ramp& ramp);

}  // namespace pictures::scenery
