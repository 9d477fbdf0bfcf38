// Builds PCX files in memory for tests: a standard header, runs of at most 63 within each row, and
// the palette after its marker byte.
#include "support/pcx_fixture.h"

#include <algorithm>
#include <iterator>

namespace demo3::testing {
namespace {

void put16(std::vector<std::uint8_t>& file, std::size_t offset, int value) {
  file[offset] = static_cast<std::uint8_t>(value & 0xFF);
  file[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void encode_row(std::vector<std::uint8_t>& file, std::span<const std::uint8_t> row) {
  std::size_t i = 0;
  while (i < row.size()) {
    std::uint8_t value = row[i];
    std::size_t run = 1;
    while (i + run < row.size() && row[i + run] == value && run < 63) ++run;
    // Values of 192 and above always go as runs, so no reader can mistake them for a count.
    if (run > 1 || value >= 192) file.push_back(static_cast<std::uint8_t>(0xC0 | run));
    file.push_back(value);
    i += run;
  }
}

}  // namespace

std::vector<std::uint8_t> pcx_file(std::span<const std::uint8_t> pixels, int width, int height,
                                   const Palette& palette) {
  std::vector<std::uint8_t> file(128, 0);
  file[0] = 10;  // maker
  file[1] = 5;  // version
  file[2] = 1;  // run-length coding
  file[3] = 8;  // bits per pixel
  put16(file, 8, width - 1);
  put16(file, 10, height - 1);
  put16(file, 12, 320);
  put16(file, 14, 200);
  file[65] = 1;  // planes
  put16(file, 66, width);
  put16(file, 68, 1);  // colour palette
  for (int row = 0; row < height; ++row) {
    encode_row(file, pixels.subspan(static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width)));
  }
  file.push_back(12);  // palette marker
  std::transform(palette.begin(), palette.end(), std::back_inserter(file),
                 [](std::uint8_t component) { return static_cast<std::uint8_t>(component * 4); });
  return file;
}

std::vector<std::uint8_t> pcx_file(const Frame& picture, const Palette& palette, int rows) {
  return pcx_file(
      std::span<const std::uint8_t>(picture.data(), static_cast<std::size_t>(rows) * kScreenWidth),
      kScreenWidth, rows, palette);
}

}  // namespace demo3::testing
