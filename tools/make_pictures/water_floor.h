// "ERROR.PCX": the picture under the water, a koi pond floor of sand, pebbles and fish.
#pragma once

#include "colour.h"
#include "picture.h"

namespace pictures {

// One ramp over entries kRampFirst..kRampLast whose lightness rises with the index while its hue
// drifts from deep water through teal to sand and light. The water's shading moves an index up
// and down with the slope, so a shift of index is a shift of light, and the picture, drawn in the
// ramp by brightness, keeps to the middle (kLowestShade..kHighestShade): the slopes of the path drop
// reach a hundred entries, and only the few beyond its room clamp to 30 or 230.
inline constexpr int kRampFirst = 16, kRampLast = 254;
inline constexpr int kLowestShade = 100, kHighestShade = 206;
// Entry 0 is the border's black and entries 1..14 the ramp's darkest navy down to it. Entry 15 is
// star white, for the stars of position 12, which are drawn while this palette is still set.

Picture make_water_floor();

}  // namespace pictures
