// How a 6-bit VGA colour component shows on an 8-bit display: the window, frame dumps and video
// all map it the same way.
#pragma once

#include <cstdint>

namespace demo3 {

// A 6-bit colour component (0..63) as 8 bits (0..255), rounded.
constexpr std::uint8_t vga_component_to_8bit(std::uint8_t component) {
  return static_cast<std::uint8_t>((component * 255 + 31) / 63);
}

}  // namespace demo3

namespace demo3 {

// Three 6-bit components (red, green, blue, as a palette entry holds them) as opaque 0xAARRGGBB.
constexpr std::uint32_t vga_argb(const std::uint8_t* rgb) {
  return 0xff000000u | std::uint32_t{vga_component_to_8bit(rgb[0])} << 16 |
         std::uint32_t{vga_component_to_8bit(rgb[1])} << 8 | vga_component_to_8bit(rgb[2]);
}

}  // namespace demo3
