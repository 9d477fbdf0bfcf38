// The water scene: one propagation step and shaded frame per pass, then the position's drops:
// random ones at 3 and 4, one moving along a wave-table path from 5 on.
#include "effects/water_scene.h"

#include "demo/random.h"
#include "display/frame_buffer.h"
#include "effects/show.h"

namespace demo3 {
namespace {

constexpr std::int32_t kPathDropHeight = 4000;
// From this row of their own poll on, positions 8 and 9 also let random drops fall.
constexpr std::uint32_t kRandomDropsFromRow = 33;

// The drop of positions 5 to 11 at phase p: X from wave_cos120[p + x_offset], Y from the table's
// entry at p + y_offset; path_phase then moves on by advance.
struct PathStep {
  int x_offset;
  int y_offset;
  WaveTable WaveTables::*y_table;
  int advance;
};

constexpr PathStep kPathSteps[] = {
    {0, 0, &WaveTables::wave_sin66, 2},  // 5
    {5, 5, &WaveTables::wave_sin66, 5},  // 6
    {0, 0, &WaveTables::wave_sin66, 1},  // 7
    {-5, -3, &WaveTables::wave_sin66, -3},  // 8: backwards
    {0, 0, &WaveTables::wave_sin30, 1},  // 9: the figure eight
    {0, 0, &WaveTables::wave_sin30, 2},  // 10
    {0, 0, &WaveTables::wave_sin30, 1},  // 11, from a phase run ahead by row / 4
};

std::uint8_t wrapped(int phase) { return static_cast<std::uint8_t>(phase); }

void path_drop(Show& show, const PlayStatus& status) {
  const PathStep& step = kPathSteps[status.position - 5];
  int phase = show.path_phase;
  if (status.position == 11) phase += static_cast<int>(status.row / 4);
  const int x = 160 + show.waves.wave_cos120[wrapped(phase + step.x_offset)];
  const int y = 100 + (show.waves.*step.y_table)[wrapped(phase + step.y_offset)];
  generate_a_drop(show.water, x, y, kPathDropHeight);
  show.path_phase = wrapped(phase + step.advance);
}

}  // namespace

LoopEntry water_scene(Stage& stage, Show& show, const PlayStatus& status) {
  const std::uint32_t position = status.position;
  if ((position == 3 || position == 4) && show.water_palette_set == 0) {
    show.water_palette_set = 1;
    setpal(stage.display, show.ripple_texture_pal);
  }
  water_process(show.water);
  switch_cur_ripple_buffer(show.water);
  water_render(show.water, show.ripple_texture, show.doublebuffer);
  if (position != 5 && position != 6) mustaa_reunat(show.doublebuffer);
  present_frame(stage.display, show.doublebuffer);

  if (position <= 4) {
    generate_a_random_drop(show.water, show.random);
    return LoopEntry::poll;
  }
  path_drop(show, status);
  // Shown only where the border is not blanked before the next frame.
  show.doublebuffer[0] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(show.random.next()) % 255);
  if (position == 8 || position == 9) {
    // This poll takes the place of the loop's next one.
    if (stage.music.update_info().row >= kRandomDropsFromRow) generate_a_random_drop(show.water, show.random);
    return LoopEntry::key_test;
  }
  return LoopEntry::poll;
}

}  // namespace demo3
