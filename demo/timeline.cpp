// The timeline: the music is the show's only clock. Each pass of the loop polls the play status and
// runs the scene of the current order position; position 29 ends the show.
#include "demo/timeline.h"

#include <cmath>

#include "demo/demo3.h"
#include "effects/picture_sequence.h"
#include "effects/plasma.h"
#include "effects/starfield.h"
#include "effects/water.h"
#include "image/credits.h"
#include "music/sound_system.h"

namespace demo3 {

void build_wave_tables(WaveTables& tables) {
  // The constant is the literal 3.141592654 in extended precision, not pi: the tables' extremes and
  // zero crossings depend on it.
  const long double p = 3.141592654L;
  for (int i = 0; i < 256; ++i) {
    long double t = static_cast<long double>(i) * p;
    auto a = static_cast<double>(t / 128);
    auto b = static_cast<double>(t / 64);
    tables.wave_sin66[i] = static_cast<std::int8_t>(static_cast<int>(66.0L * std::sin(static_cast<long double>(a))));
    tables.wave_cos120[i] = static_cast<std::int8_t>(static_cast<int>(120.0L * std::cos(static_cast<long double>(a))));
    tables.wave_sin30[i] = static_cast<std::int8_t>(static_cast<int>(30.0L * std::sin(static_cast<long double>(b))));
  }
}

LoopEntry run_scene(Demo& demo, std::uint32_t position) {
  if (position <= 2) {
    plasma_scene(demo);
  } else if (position <= 11) {
    return water_scene(demo);
  } else if (position <= 19) {
    starfield_scene(demo);
  } else if (position <= 24) {
    picture_sequence_scene(demo);
  } else if (position == 25) {
    credits_scene(demo);
  } else if (position == 29) {
    update_info(demo);
    demo.end_flag = 1;
    return LoopEntry::key_test;
  }
  // 26 to 28: nothing; the last presented frame stays on screen.
  return LoopEntry::poll;
}

void run_timeline(Demo& demo) {
  LoopEntry entry = LoopEntry::poll;
  for (;;) {
    if (entry == LoopEntry::poll) update_info(demo);
    if (demo.platform.keyboard.key_waiting()) return;
    if (demo.end_flag != 0) return;
    if (demo.music.position > 29) {
      entry = LoopEntry::poll;
      continue;
    }
    entry = run_scene(demo, demo.music.position);
  }
}

}  // namespace demo3
