// The module player behind the sound library: renders the song and says where it is. One
// implementation uses libopenmpt; another library could stand in behind the same interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace demo3 {

struct PlayerSettings {
  int sample_rate = 48000;
  int channels = 2;  // 1 or 2
  int interpolation_taps = 8;  // 1 (none), 2 (linear), 4 (cubic) or 8 (windowed sinc)
};

struct PlayerPosition {
  std::uint32_t order = 0;
  std::uint32_t pattern = 0;
  std::uint32_t row = 0;
};

class ModulePlayer {
 public:
  virtual ~ModulePlayer() = default;
  // Interleaved 16-bit frames; the song loops, so this always fills the buffer.
  virtual void render(std::int16_t* interleaved, std::size_t frames) = 0;
  // Where the next rendered frame starts.
  virtual PlayerPosition position() const = 0;
  virtual int channel_count() const = 0;
  // Master volume 0..64, linear; 64 is the module's own level.
  virtual void set_volume(int volume) = 0;
};

// The player of the module in `bytes`; null, with the reason, when it cannot be read.
std::unique_ptr<ModulePlayer> load_module_with_openmpt(std::span<const std::uint8_t> bytes,
                                                       const PlayerSettings& settings, std::string& error);

}  // namespace demo3
