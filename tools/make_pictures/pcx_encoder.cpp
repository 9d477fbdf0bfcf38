// The PCX encoder.
#include "pcx_encoder.h"

namespace pictures {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kMaxRun = 63;
constexpr std::uint8_t kRunFlag = 0xC0;
constexpr std::uint8_t kPaletteMarker = 0x0C;

void put16(std::vector<std::uint8_t>& out, std::size_t offset, int value) {
  out[offset] = static_cast<std::uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::vector<std::uint8_t> header(const Picture& picture) {
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;  // version: 256-colour palette at the end
  out[2] = 1;  // run-length coding
  out[3] = 8;  // bits per pixel
  put16(out, 8, kWidth - 1);
  put16(out, 10, picture.height - 1);
  put16(out, 12, kWidth);  // horizontal dots per inch, as paint programs of the time wrote
  put16(out, 14, kHeight);
  out[65] = 1;  // planes
  put16(out, 66, kWidth);  // bytes per line
  put16(out, 68, 1);  // colour palette
  return out;
}

void encode_row(const std::uint8_t* row, std::vector<std::uint8_t>& out) {
  int x = 0;
  while (x < kWidth) {
    const std::uint8_t value = row[x];
    int run = 1;
    while (x + run < kWidth && run < kMaxRun && row[x + run] == value) ++run;
    if (run > 1 || value >= kRunFlag) out.push_back(static_cast<std::uint8_t>(kRunFlag | run));
    out.push_back(value);
    x += run;
  }
}

}  // namespace

std::vector<std::uint8_t> encode_pcx(const Picture& picture) {
  std::vector<std::uint8_t> out = header(picture);
  for (int y = 0; y < picture.height; ++y)
    encode_row(&picture.pixels[static_cast<std::size_t>(y * kWidth)], out);
  out.push_back(kPaletteMarker);
  for (const Rgb& c : picture.palette) {
    out.push_back(widen(c.r));
    out.push_back(widen(c.g));
    out.push_back(widen(c.b));
  }
  return out;
}

}  // namespace pictures
