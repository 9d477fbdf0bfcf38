// The three wave tables that steer the moving drop of the water and the speed of the starfield,
// indexed by the loop's path_phase; built once at start-up.
#pragma once

#include <array>
#include <cstdint>

namespace demo3 {

using WaveTable = std::array<std::int8_t, 256>;

struct WaveTables {
  WaveTable wave_sin66{};
  WaveTable wave_cos120{};
  WaveTable wave_sin30{};
};

void build_wave_tables(WaveTables& tables);

}  // namespace demo3
