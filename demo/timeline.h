// The timeline: the music's order position picks the scene, one pass of the loop per poll.
#pragma once

#include <cstdint>

#include "effects/scene.h"

namespace demo3 {

struct Demo;

// Runs until a key is waiting or end_flag is set; then returns to the exit path.
void run_timeline(Demo& demo);
// The scene of the status's order position 0..29, run once.
LoopEntry run_scene(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
