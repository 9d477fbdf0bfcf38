// Small four-channel modules made in test code: a given order list over plain 64-row patterns, at a
// chosen speed, with one looped square-wave sample sounding on every row so the music is not silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace demo3::testing {

struct ModFixture {
  std::vector<std::uint8_t> orders;  // pattern number at each order position
  int ticks_per_row = 6;  // at 125 BPM a tick is 20 ms
  int restart_position = 0;  // where the song goes on after its last order
};

std::vector<std::uint8_t> make_mod(const ModFixture& fixture);
// Orders 0..count-1 each playing its own pattern.
ModFixture straight_song(int order_count, int ticks_per_row);
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace demo3::testing
