// The scene of positions 3 to 11: the water over the picture, random drops at 3 and 4, one drop
// moving along a wave-table path from 5 on, and the own poll of 8 and 9.
#pragma once

#include "effects/scene.h"

namespace demo3 {

LoopEntry water_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
