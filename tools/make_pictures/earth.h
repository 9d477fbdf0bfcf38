// "EARTH.PCX": a lit planet with clouds and a small moon in black space, for the starfield to fly past.
#pragma once

#include "picture.h"

namespace pictures {

// Space is entry 0, the only place the starfield draws its stars, in star white, which the picture
// itself never uses. Entries 1..14 are dim fixed stars. The multiples of 16 are kept for the sheet's
// logo, whose values are multiples of 16 and which is added here frame after frame.
inline constexpr int kSpace = 0;
inline constexpr int kLogoCycleStep = 16;

Picture make_earth();

}  // namespace pictures
