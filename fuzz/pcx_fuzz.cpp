// Fuzz target: any bytes as a PCX file, decoded into the 64000-byte picture and the 768-byte
// palette as the show reads its pictures.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> file(data, size);
  demo3::Frame picture{};
  demo3::decode_pcx_pixels(file, picture);
  demo3::Palette palette{};
  demo3::decode_pcx_palette(file, palette);
  // Components come from bytes divided by 4: always 0..63.
  for (std::uint8_t component : palette) {
    if (component > 63) __builtin_trap();
  }
  return 0;
}
