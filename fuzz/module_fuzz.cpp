// Fuzz target: any bytes as the module, loaded as the sound library loads it and played for a
// moment through the stream that answers the show's polls.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/common/module_player.h"
#include "platform/common/music_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  demo3::PlayerSettings settings;
  std::string error;
  auto player = demo3::load_module_with_openmpt(std::span<const std::uint8_t>(data, size), settings, error);
  if (!player) return 0;
  demo3::MusicStream stream(std::move(player), settings.channels);
  std::vector<std::int16_t> sound(2048 * static_cast<std::size_t>(settings.channels));
  for (int step = 0; step < 4; ++step) {
    stream.render(sound.data(), 2048);
    stream.set_volume(63 - 20 * step);
    demo3::PlayStatus status = stream.status_at(stream.rendered_frames() - 1000);
    if (status.row > 255) __builtin_trap();  // no format has longer patterns
  }
  return 0;
}
