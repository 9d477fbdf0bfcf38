// "ERROR.PCX": the picture under the water, a koi pond floor of sand, pebbles and fish.
#pragma once

#include "colour.h"
#include "picture.h"

namespace pictures {

// Four ramps of 64 entries, each running from deep shadow to light, so that the water's shading,
// which moves an index up and down with the slope, moves a pixel along its own ramp. The picture
// keeps to shades kLowestShade..kHighestShade of each ramp: slopes of up to 14 stay in the ramp.
inline constexpr int kRampLength = 64;
inline constexpr int kSandRamp = 0, kSlateRamp = 64, kEmberRamp = 128, kMossRamp = 192;
inline constexpr int kLowestShade = 14, kHighestShade = 50;

Picture make_water_floor();

}  // namespace pictures
