// The one shape of a scene: given the services it may call, the show's shared state and the play
// status of the poll that chose it, a scene does one pass of the loop at its positions and answers
// where the loop goes on.
#pragma once

#include "music/sound_system.h"
#include "platform/platform.h"

namespace demo3 {

struct Show;

// Where the loop goes on after a scene: its poll, or (for scenes that poll themselves) its key test.
enum class LoopEntry { poll, key_test };

struct Stage {
  DisplayDevice& display;
  FileSystem& files;
  MusicPoll& music;  // the scenes of positions 8, 9, 25 and 29 poll once more through it
};

using Scene = LoopEntry (*)(Stage& stage, Show& show, const PlayStatus& status);

}  // namespace demo3
