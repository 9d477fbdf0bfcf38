// The show's expected length from the module's own timing, through libopenmpt's seek.
#include "platform/offline/show_length.h"

#include <algorithm>
#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <optional>
#include <sstream>

namespace demo3 {
namespace {

// Reaching this order position ends the show.
constexpr int kEndingPosition = 29;
// After it, 63 volume steps 20 ms apart and a fade to black of 63 retraces.
constexpr double kEndingSeconds = 63 * 0.020 + 63 / 70.086;

std::optional<double> music_seconds(std::span<const std::uint8_t> module) {
  try {
    std::ostringstream quiet;  // the player's own run already reports a module it cannot read
    openmpt::module song(module.data(), module.size(), quiet);
    if (song.get_num_orders() <= kEndingPosition) return std::nullopt;
    return song.set_position_order_row(kEndingPosition, 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::int64_t expected_show_ns(std::span<const std::uint8_t> module, std::int64_t key_at_ns) {
  std::optional<double> seconds = music_seconds(module);
  if (key_at_ns >= 0) seconds = std::min(seconds.value_or(key_at_ns / 1e9), key_at_ns / 1e9);
  return seconds ? std::llround((*seconds + kEndingSeconds) * 1e9) : 0;
}

}  // namespace demo3
