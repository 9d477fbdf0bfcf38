// An indexed 320-wide picture with its 256-entry palette of 6-bit components, as the show reads it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

// One palette entry; each component 0..63, as the display takes it.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// The entry the starfield draws its stars in, over the last water frame and over the earth.
inline constexpr int kStarWhite = 15;

// A component at the full byte range, as files and screens take it: 63 becomes 255, and dropping
// the two low bits gives the component back.
inline std::uint8_t widen(std::uint8_t component) {
  return static_cast<std::uint8_t>((component << 2) | (component >> 4));
}

struct Picture {
  int height = kHeight;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight, 0);
  Palette palette{};

  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  bool contains(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < height; }
  // Writes only inside the picture, so shapes may run over its edges.
  void plot(int x, int y, int index) {
    if (contains(x, y)) at(x, y) = static_cast<std::uint8_t>(index);
  }
};

}  // namespace pictures
