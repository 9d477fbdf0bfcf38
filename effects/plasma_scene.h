// The scene of positions 0 to 2: a fresh plasma frame with the position's title added over it.
#pragma once

#include "effects/scene.h"

namespace demo3 {

LoopEntry plasma_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
