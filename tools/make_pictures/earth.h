// "EARTH.PCX": a lit planet with clouds, a small moon and a far galaxy in black space, for the starfield
// to fly past.
#pragma once

#include "picture.h"

namespace pictures {

// Space is entry 0, the only place the starfield draws its stars, in star white, which the picture
// itself never uses. The logo added here frame after frame walks the even entries, which hold a wheel
// of hues for it; the picture is drawn in the odd ones.
inline constexpr int kSpace = 0;
inline constexpr int kWheelStep = 2;
inline constexpr int kWheelEntries = 256 / kWheelStep;

// Stars that recede for long all end up at the vanishing point, where they would pile up into a solid
// white block, and linger in a thin frame around it, this far from it; the galaxy drawn there covers it.
inline constexpr int kVanishingX = 160, kVanishingY = 100;
inline constexpr int kPileHalfWidth = 12, kPileHalfHeight = 8;

Picture make_earth();

}  // namespace pictures
