// The timeline: the music's order position picks the scene, one pass of the loop per poll.
#pragma once

#include <array>
#include <cstdint>

namespace demo3 {

struct Demo;

using WaveTable = std::array<std::int8_t, 256>;

struct WaveTables {
  WaveTable wave_sin66{};
  WaveTable wave_cos120{};
  WaveTable wave_sin30{};
};

// Where the loop goes on after a scene: its poll, or (for scenes that poll themselves) its key test.
enum class LoopEntry { poll, key_test };

void build_wave_tables(WaveTables& tables);
// Runs until a key is waiting or end_flag is set; then returns to the exit path.
void run_timeline(Demo& demo);
// The scene of one order position 0..29.
LoopEntry run_scene(Demo& demo, std::uint32_t position);

}  // namespace demo3
