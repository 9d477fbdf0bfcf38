// The PCX reader: start-up and the picture scenes decode their pictures and palettes through it.
// It trusts the file and reads past its end as the C runtime would, but never writes outside its target.
#include "image/pcx.h"

#include <algorithm>
#include <cstddef>

#include "display/program_end.h"

namespace demo3 {
namespace {

constexpr std::size_t kPixelDataOffset = 128;
// fgetc's EOF (-1) stored into a byte: every pixel or run value read past the end is 255.
constexpr std::uint8_t kPixelAtEof = 255;

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> file, std::size_t offset) : file_(file), offset_(offset) {}
  std::uint8_t next() { return offset_ < file_.size() ? file_[offset_++] : kPixelAtEof; }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t offset_;
};

}  // namespace

void decode_pcx_pixels(std::span<const std::uint8_t> file, Frame& picture) {
  ByteReader header(file, 8);
  const std::size_t x0 = header.next();
  const std::size_t x1 = header.next();
  const std::size_t y0 = header.next();
  const std::size_t y1 = header.next();
  const std::size_t width = x1 * 256 + x0 + 1;
  const std::size_t height = y1 * 256 + y0 + 1;
  // A header promising more than the target holds stops at the target's end.
  const std::size_t pixel_count = std::min<std::size_t>(width * height, picture.size());

  ByteReader data(file, kPixelDataOffset);
  std::size_t n = 0;
  while (n < pixel_count) {
    const std::uint8_t code = data.next();
    if (code <= 192) {
      picture[n++] = code;
      continue;
    }
    const std::uint8_t value = data.next();
    // The run is written whole even past the pixel count, but not past the target.
    const std::size_t run = std::min<std::size_t>(code - 192U, picture.size() - n);
    std::fill_n(picture.begin() + static_cast<std::ptrdiff_t>(n), run, value);
    n += run;
  }
}

void decode_pcx_palette(std::span<const std::uint8_t> file, Palette& palette) {
  // A file shorter than the palette is read from its start, as a failed seek leaves the position there;
  // bytes past its end read as EOF, which divides to 0.
  const std::size_t start = file.size() > palette.size() ? file.size() - palette.size() : 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::size_t offset = start + i;
    palette[i] = offset < file.size() ? static_cast<std::uint8_t>(file[offset] / 4) : 0;
  }
}

void loadpcx(FileSystem& files, std::string_view file_name, Frame& picture) {
  const auto file = files.read_file(file_name);
  if (!file) throw ProgramEnd(1, "O-ou: Tiedostoa ei l\x94ydy!\n");
  decode_pcx_pixels(*file, picture);
}

void loadpal(FileSystem& files, std::string_view file_name, Palette& palette) {
  const auto file = files.read_file(file_name);
  if (!file) {
    throw ProgramEnd(1, "Virhe PCX-tiedoston palettia luettaessa: Tiedostoa ei l\x94ydy! - Voi voi!\n",
                     MessageScreen::text_mode);
  }
  decode_pcx_palette(*file, palette);
}

}  // namespace demo3
