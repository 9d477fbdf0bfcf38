// Helpers for the picture tests: header words, brightness, both readers' views, the code stream's rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "picture.h"
#include "platform/platform.h"

namespace pictures::testing {

// The little-endian 16-bit header field at the offset.
int header_word(const std::vector<std::uint8_t>& file, std::size_t offset);
// Perceived brightness of a palette entry, 0..63.
double luminance(Rgb c);
// The entry as the screen shows it: relative luminance 0..1, and CIELAB (D65) with its differences.
double relative_luminance(Rgb c);
struct Lab {
  double l, a, b;
};
Lab cielab(Rgb c);
double delta_e76(Lab p, Lab q);
// CIE Delta H*ab: the part of the difference that is hue alone, small where either colour is grey.
double delta_hue(Lab p, Lab q);

struct Decoded {
  demo3::Frame pixels{};
  demo3::Palette palette{};
};
// Decodes with the show's own reader.
std::unique_ptr<Decoded> read_with_show_reader(const std::vector<std::uint8_t>& file);

// Everything in the run-length stream that some reader would take differently from ours: runs that
// cross a row end, runs longer than 63, a lone 192, rows that come out short or long, no 0x0C marker.
std::vector<std::string> stream_problems(const std::vector<std::uint8_t>& file);

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// ImageMagick's decoding: the pixels as 8-bit RGB, and the colour map, three bytes an entry.
std::vector<std::uint8_t> imagemagick_rgb(const std::filesystem::path& path);
std::vector<std::uint8_t> imagemagick_colormap(const std::filesystem::path& path);

}  // namespace pictures::testing
