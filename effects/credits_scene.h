// The scene of position 25: once the picture sequence has handed over, the credits frame faded in
// from black; it then stays until the end of the show.
#pragma once

#include "effects/scene.h"

namespace demo3 {

LoopEntry credits_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
