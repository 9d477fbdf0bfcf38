// The scene of positions 12 to 19: the starfield over the last water frame, then over the earth
// picture with its grey flash and row triggers, swinging on the wave tables, the logo at 18 and 19.
#pragma once

#include <cstdint>

#include "effects/scene.h"

namespace demo3 {

// The rows of position 13 at which the earth picture flashes again, each once until a picture load
// clears the row flags; the first also makes the first picture due.
inline constexpr std::uint32_t kFirstPictureDueRow = 16;
inline constexpr std::uint32_t kRowTriggers[] = {kFirstPictureDueRow, 20, 52};

LoopEntry starfield_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
