// The picture tests' helpers.
#include "picture_checks.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <span>
#include <sstream>
#include <stdexcept>

#include "image/pcx.h"

namespace pictures::testing {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteBlock = 769;  // the 0x0C marker and 768 bytes

std::string run(const std::string& command) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string out;
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}


}  // namespace

int header_word(const std::vector<std::uint8_t>& file, std::size_t offset) { return file[offset] | (file[offset + 1] << 8); }

double luminance(Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

std::unique_ptr<Decoded> read_with_show_reader(const std::vector<std::uint8_t>& file) {
  auto decoded = std::make_unique<Decoded>();
  demo3::decode_pcx_pixels(std::span(file), decoded->pixels);
  demo3::decode_pcx_palette(std::span(file), decoded->palette);
  return decoded;
}

std::vector<std::string> stream_problems(const std::vector<std::uint8_t>& file) {
  std::vector<std::string> problems;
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
      const int length = code & 0x3F;
      if (length == 0) problems.push_back("row " + std::to_string(row) + ": code 192 alone");
      ++at;
      filled += length;
    }
    if (filled != width) problems.push_back("row " + std::to_string(row) + " decodes to " + std::to_string(filled) + " pixels");
  }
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
    if (!std::regex_search(line, m, entry)) break;
    for (int c = 2; c <= 4; ++c) map.push_back(static_cast<std::uint8_t>(std::stoi(m[c].str())));
  }
  return map;
}

}  // namespace pictures::testing
