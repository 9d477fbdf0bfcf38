// The scene of positions 20 to 24: three pictures faded in from black, the third again with two
// bitmaps at half intensity, then a fade to black that hands over to the credits.
#pragma once

#include "effects/scene.h"

namespace demo3 {

LoopEntry picture_sequence_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
