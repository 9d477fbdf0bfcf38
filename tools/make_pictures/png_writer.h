// Writes 8-bit RGB images as PNG files through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes per pixel, row after row
};

// Throws std::runtime_error when the file cannot be written.
void write_png(const std::string& path, const RgbImage& image);

}  // namespace pictures
