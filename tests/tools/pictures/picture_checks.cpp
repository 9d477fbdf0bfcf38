// The picture tests' helpers.
#include "picture_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <span>
#include <sstream>
#include <stdexcept>

#include "image/pcx.h"

namespace pictures::testing {

namespace {

// Gives the picture tests their measures and second opinions. Colour helpers turn 6-bit palette
// entries into linear light and then into CIELAB, where differences can be judged by number. For
// PCX bytes there are three views: the show's own reader, a strict walk over the run-length codes,
// and ImageMagick run through a shell with its output captured. The ImageMagick helpers report a
// failed command as empty output, so callers check sizes first.
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteBlock = 769;  // the 0x0C marker and 768 bytes

// Collects standard output by byte count, so zero bytes in raw pixels survive. It throws only when
// the pipe can't be opened; the command's exit status is not looked at.
std::string run(const std::string& command) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}

// Undoes the sRGB curve, giving light from 0 to 1; near black the curve is a straight line,
// elsewhere a power.
double linear(std::uint8_t component) {
  const double c = widen(component) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// The low byte comes first: 0x3F, 0x01 gives 63 + 256 = 319. Both bytes must lie inside the file.
int header_word(const std::vector<std::uint8_t>& file, std::size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

double luminance(Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

double relative_luminance(Rgb c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

Lab cielab(Rgb c) {
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  // Cube root for all but the darkest values, where a straight line that meets it takes over.
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  // X and Z are divided by the D65 white point, so greys come out with a and b close to 0.
  const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double delta_e76(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

double delta_hue(Lab p, Lab q) {
  const double chroma = std::hypot(p.a, p.b) - std::hypot(q.a, q.b);
  // Takes the chroma difference out of the a-b distance. For (3, 4) and (6, 8) that is 25 - 25 =
  // 0, the same hue; for (5, 0) and (0, 5) it is 50 - 0, about 7.1. Rounding can push the
  // difference just below zero, hence the max before the root.
  return std::sqrt(std::max(0.0, (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b) - chroma * chroma));
}

std::unique_ptr<Decoded> read_with_show_reader(const std::vector<std::uint8_t>& file) {
  auto decoded = std::make_unique<Decoded>();
  demo3::decode_pcx_pixels(std::span(file), decoded->pixels);
  demo3::decode_pcx_palette(std::span(file), decoded->palette);
  return decoded;
}

std::vector<std::string> stream_problems(const std::vector<std::uint8_t>& file) {
  std::vector<std::string> problems;
  // The header reads and the subtraction below rely on this minimum size.
  if (file.size() < kHeaderSize + kPaletteBlock) return {"file too short"};
  const int width = header_word(file, 66), rows = header_word(file, 10) + 1;
  const std::size_t end = file.size() - kPaletteBlock;
  if (file[end] != 0x0C) problems.push_back("no 0x0C marker before the palette");
  std::size_t at = kHeaderSize;
  for (int row = 0; row < rows; ++row) {
    int filled = 0;
    while (filled < width && at < end) {
      const std::uint8_t code = file[at++];
      if (code < 0xC0) {
        ++filled;
        continue;
      }
      // The low six bits are the run length and the next byte its value: 0xC5 0x07 is five pixels
      // of 7.
      const int length = code & 0x3F;
      if (length == 0) problems.push_back("row " + std::to_string(row) + ": code 192 alone");
      ++at;
      filled += length;
    }
    // A run that crosses the row end shows here as too many pixels: 319 filled plus a run of 2
    // gives 321.
    if (filled != width)
      problems.push_back("row " + std::to_string(row) + " decodes to " + std::to_string(filled) + " pixels");
  }
  // Catches bytes left over after the last row, and a last run whose value byte would fall in the
  // palette block.
  if (at != end) problems.push_back("pixel data does not end where the palette begins");
  return problems;
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> imagemagick_rgb(const std::filesystem::path& path) {
  const std::string out = run("convert '" + path.string() + "' -depth 8 rgb:- 2>/dev/null");
  return {out.begin(), out.end()};
}

std::vector<std::uint8_t> imagemagick_colormap(const std::filesystem::path& path) {
  std::istringstream lines(run("identify -verbose '" + path.string() + "' 2>/dev/null"));
  static const std::regex entry(R"(^\s+(\d+): \((\d+),(\d+),(\d+)\))");
  std::vector<std::uint8_t> map;
  bool in_map = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Colormap:") != std::string::npos) {
      in_map = true;
      continue;
    }
    std::smatch m;
    if (!in_map) continue;
    // The map ends at the first line of another shape. Entries are taken in the order listed; the
    // number in group 1 is not used.
    if (!std::regex_search(line, m, entry)) break;
    for (int c = 2; c <= 4; ++c) map.push_back(static_cast<std::uint8_t>(std::stoi(m[c].str())));
  }
  return map;
}

}  // namespace pictures::testing
