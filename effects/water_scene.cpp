// The water scene of positions 3 to 11: one propagation step and shaded frame per pass, then the
// position's drops: random ones at 3 and 4, one moving along a wave-table path from 5 on.
#include "demo/demo3.h"
#include "demo/random.h"
#include "demo/timeline.h"
#include "display/frame_buffer.h"
#include "effects/water.h"
#include "music/sound_system.h"

namespace demo3 {
namespace {

constexpr std::int32_t kPathDropHeight = 4000;

// The drop of positions 5 to 11 at phase p: X from wave_cos120[p + x_offset], Y from the table's
// entry at p + y_offset; path_phase then moves on by advance.
struct PathStep {
  int x_offset;
  int y_offset;
  WaveTable WaveTables::*y_table;
  int advance;
};

constexpr PathStep kPathSteps[] = {
    {0, 0, &WaveTables::wave_sin66, 2},     // 5
    {5, 5, &WaveTables::wave_sin66, 5},     // 6
    {0, 0, &WaveTables::wave_sin66, 1},     // 7
    {-5, -3, &WaveTables::wave_sin66, -3},  // 8: backwards
    {0, 0, &WaveTables::wave_sin30, 1},     // 9: the figure eight
    {0, 0, &WaveTables::wave_sin30, 2},     // 10
    {0, 0, &WaveTables::wave_sin30, 1},     // 11, from a phase run ahead by row / 4
};

std::uint8_t wrapped(int phase) { return static_cast<std::uint8_t>(phase); }

void path_drop(Demo& demo, std::uint32_t position) {
  const PathStep& step = kPathSteps[position - 5];
  int phase = demo.path_phase;
  if (position == 11) phase += static_cast<int>(demo.music.row / 4);
  const int x = 160 + demo.waves.wave_cos120[wrapped(phase + step.x_offset)];
  const int y = 100 + (demo.waves.*step.y_table)[wrapped(phase + step.y_offset)];
  generate_a_drop(demo.water, x, y, kPathDropHeight);
  demo.path_phase = wrapped(phase + step.advance);
}

}  // namespace

LoopEntry water_scene(Demo& demo) {
  const std::uint32_t position = demo.music.position;
  if ((position == 3 || position == 4) && demo.water_palette_set == 0) {
    demo.water_palette_set = 1;
    setpal(demo, demo.ripple_texture_pal);
  }
  water_process(demo.water);
  switch_cur_ripple_buffer(demo.water);
  water_render(demo.water, demo.ripple_texture, demo.doublebuffer);
  if (position != 5 && position != 6) mustaa_reunat(demo.doublebuffer);
  present_frame(demo);

  if (position <= 4) {
    generate_a_random_drop(demo.water, demo.random);
    return LoopEntry::poll;
  }
  path_drop(demo, position);
  // Shown only where the border is not blanked before the next frame.
  demo.doublebuffer[0] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(demo.random.next()) % 255);
  if (position == 8 || position == 9) {
    update_info(demo);
    if (demo.music.row >= 33) generate_a_random_drop(demo.water, demo.random);
    return LoopEntry::key_test;
  }
  return LoopEntry::poll;
}

}  // namespace demo3
