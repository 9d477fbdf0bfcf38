// The timeline: the music is the show's only clock. Each pass of the loop polls the play status and
// runs the scene of the current order position; position 29 ends the show.
#include "demo/timeline.h"

#include "demo/demo3.h"
#include "effects/credits_scene.h"
#include "effects/picture_sequence_scene.h"
#include "effects/plasma_scene.h"
#include "effects/starfield_scene.h"
#include "effects/water_scene.h"

namespace demo3 {

namespace {

// 26 to 28: nothing; the last presented frame stays on screen.
LoopEntry idle_scene(Stage&, Show&, const PlayStatus&) { return LoopEntry::poll; }

LoopEntry end_scene(Stage& stage, Show& show, const PlayStatus&) {
  stage.music.update_info();
  show.end_flag = 1;
  return LoopEntry::key_test;
}

struct ScenePositions {
  std::uint32_t first;
  std::uint32_t last;
  Scene scene;
};

constexpr ScenePositions kScenes[] = {
    {0, 2, plasma_scene},      {3, 11, water_scene},
    {12, 19, starfield_scene}, {20, 24, picture_sequence_scene},
    {25, 25, credits_scene},   {26, 28, idle_scene},
    {29, 29, end_scene},
};

}  // namespace

LoopEntry run_scene(Stage& stage, Show& show, const PlayStatus& status) {
  for (const ScenePositions& entry : kScenes) {
    if (status.position >= entry.first && status.position <= entry.last)
      return entry.scene(stage, show, status);
  }
  return LoopEntry::poll;
}

void run_timeline(Demo& demo) {
  LoopEntry entry = LoopEntry::poll;
  for (;;) {
    if (entry == LoopEntry::poll) demo.music.update_info();
    if (demo.platform.keyboard.key_waiting()) return;
    if (demo.show.end_flag != 0) return;
    // A copy: a scene that polls by itself still acts on the status that chose it.
    const PlayStatus status = demo.music.status();
    if (status.position > 29) {
      entry = LoopEntry::poll;
      continue;
    }
    entry = run_scene(demo.stage, demo.show, status);
  }
}

}  // namespace demo3
