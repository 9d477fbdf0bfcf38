// make_icon: the desktop icon, drawn from the show's own pieces: the title logo cut from the bitmap
// sheet, its two words set one above the other and doubled, over a dimmed plasma frame of the
// opening, all in the ramp palette's colours; drawn at 256 pixels and averaged down to smaller sizes.
// Written as a PNG, or as a C++ source that builds the pixels into the program as its window's icon.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "display/palettes.h"
#include "effects/plasma.h"
#include "image/bitmaps.h"
#include "image/pcx.h"
#include "platform/common/vga_colour.h"
#include "png_writer.h"
#include "sheet.h"

namespace {

constexpr int kIconSize = 256;
// Far enough into the plasma's motion that its waves have left their symmetric start.
constexpr int kPlasmaFrames = 120;
// The plasma only says which show this is; dimmed, it leaves the words the brightest thing at any
// size a desktop draws the icon (down to 48 pixels and below).
constexpr int kPlasmaBrightnessPercent = 35;
constexpr int kWordScale = 2;
constexpr int kWordGap = 8;

struct Rgb {
  std::uint8_t r, g, b;
};

struct Word {
  int left, width;  // columns of the logo
};

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool column_is_empty(const demo3::Bitmap& logo, int x) {
  for (int y = 0; y < logo.height; ++y) {
    if (logo.pixels[y * logo.width + x] != 0) return false;
  }
  return true;
}

// The logo's two words, split at its widest run of empty columns.
std::pair<Word, Word> split_words(const demo3::Bitmap& logo) {
  int first = 0;
  while (first < logo.width && column_is_empty(logo, first)) ++first;
  int last = logo.width - 1;
  while (last > first && column_is_empty(logo, last)) --last;
  int gap_left = first, gap_width = 0;
  for (int x = first; x <= last;) {
    int run = 0;
    while (x + run <= last && column_is_empty(logo, x + run)) ++run;
    if (run > gap_width) gap_left = x, gap_width = run;
    x += std::max(run, 1);
  }
  if (gap_width == 0) throw std::runtime_error("the title logo has no gap between its words");
  return {{first, gap_left - first}, {gap_left + gap_width, last + 1 - gap_left - gap_width}};
}

// The logo's values are offsets for the starfield's palette; here each part of the letters takes a
// colour of the ramp: yellow upper face and light, orange lower face and shade, black outline and shadow.
Rgb letter_colour(std::uint8_t value, const demo3::Palette& ramp) {
  constexpr int kYellow = 191, kOrange = 160, kBlack = 0;
  const pictures::LogoTones& tones = pictures::kCyclingTones;
  const int entry = value == tones.face || value == tones.highlight   ? kYellow
                    : value == tones.face_low || value == tones.shade ? kOrange
                                                                      : kBlack;
  return {demo3::vga_component_to_8bit(ramp[entry * 3]), demo3::vga_component_to_8bit(ramp[entry * 3 + 1]),
          demo3::vga_component_to_8bit(ramp[entry * 3 + 2])};
}

pictures::RgbImage draw_icon(const std::vector<std::uint8_t>& sheet_file) {
  using namespace demo3;
  Frame sheet{};
  decode_pcx_pixels(sheet_file, sheet);
  Bitmaps bitmaps;
  cut_bitmaps(sheet, bitmaps);
  const Bitmap& logo = bitmaps.pitihan;

  Plasma plasma;
  init_plasma(plasma);
  Frame frame{};
  for (int i = 0; i < kPlasmaFrames; ++i) make_plasma(plasma, frame);
  Palette ramp{};
  genpal(ramp);

  // The middle 256 columns of the plasma, between bars of palette entry 0 as the window shows them.
  pictures::RgbImage icon{kIconSize, kIconSize, std::vector<std::uint8_t>(kIconSize * kIconSize * 3)};
  auto put = [&](int x, int y, Rgb c) {
    std::uint8_t* p = &icon.rgb[(y * kIconSize + x) * 3];
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  };
  const int left = (kScreenWidth - kIconSize) / 2;
  const int top = (kIconSize - kScreenHeight) / 2;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int row = y - top;
      int entry = row >= 0 && row < kScreenHeight ? frame[row * kScreenWidth + left + x] : 0;
      auto dim = [&](int c) {
        const int full = vga_component_to_8bit(ramp[entry * 3 + c]);
        return static_cast<std::uint8_t>(full * kPlasmaBrightnessPercent / 100);
      };
      put(x, y, {dim(0), dim(1), dim(2)});
    }
  }

  const auto [upper, lower] = split_words(logo);
  const int words_height = 2 * logo.height * kWordScale + kWordGap;
  int word_top = (kIconSize - words_height) / 2;
  for (const Word& word : {upper, lower}) {
    if (word.width * kWordScale > kIconSize) throw std::runtime_error("a word of the title logo is too wide");
    const int word_left = (kIconSize - word.width * kWordScale) / 2;
    for (int y = 0; y < logo.height * kWordScale; ++y) {
      for (int x = 0; x < word.width * kWordScale; ++x) {
        std::uint8_t value = logo.pixels[(y / kWordScale) * logo.width + word.left + x / kWordScale];
        if (value != 0) put(word_left + x, word_top + y, letter_colour(value, ramp));
      }
    }
    word_top += logo.height * kWordScale + kWordGap;
  }
  return icon;
}

// Each pixel of the result is the average of the area of the picture it covers, so that the thin
// black outline darkens the letters' edges instead of vanishing or doubling at uneven steps.
pictures::RgbImage shrink(const pictures::RgbImage& icon, int size) {
  const double step = static_cast<double>(icon.width) / size;
  pictures::RgbImage small{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 3))};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      for (int sy = static_cast<int>(y * step); sy < (y + 1) * step; ++sy) {
        const double wy = std::min<double>(sy + 1, (y + 1) * step) - std::max<double>(sy, y * step);
        for (int sx = static_cast<int>(x * step); sx < (x + 1) * step; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, (x + 1) * step) - std::max<double>(sx, x * step));
          for (int c = 0; c < 3; ++c) sum[c] += w * icon.rgb[(sy * icon.width + sx) * 3 + c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        small.rgb[(y * size + x) * 3 + c] = static_cast<std::uint8_t>(std::lround(sum[c] / (step * step)));
      }
    }
  }
  return small;
}

// The pixels as an array in a source of the real-time layer (platform/realtime/window_icon.h).
void write_source(const std::string& path, const pictures::RgbImage& icon) {
  std::ofstream out(path);
  out << "// Generated by make_icon from the title logo: the window's icon, " << icon.width << "x"
      << icon.height << " RGB.\n"
      << "#include \"platform/realtime/window_icon.h\"\n\nnamespace demo3 {\nnamespace {\n\n"
      << "constexpr std::uint8_t kPixels[] = {";
  for (std::size_t i = 0; i < icon.rgb.size(); ++i)
    out << (i % 24 == 0 ? "\n   " : "") << ' ' << +icon.rgb[i] << ',';
  out << "\n};\n\n}  // namespace\n\nconst IconPixels kWindowIcon{" << icon.width << ", " << icon.height
      << ", kPixels};\n\n}  // namespace demo3\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the show's desktop icon (a square PNG) from the bitmap sheet's title logo.",
               "make_icon"};
  std::string sheet_path;
  std::string icon_path;
  int size = kIconSize;
  app.add_option("sheet", sheet_path, "The bitmap sheet KIVI.PCX")->required()->type_name("FILE");
  bool as_source = false;
  app.add_option("icon", icon_path, "The PNG to write")->required()->type_name("FILE");
  app.add_flag("--source", as_source,
               "Write a C++ source of the pixels, the window's icon, instead of a PNG");
  app.add_option("--size", size, "Width and height in pixels, 256 or less")
      ->check(CLI::Range(1, kIconSize))
      ->type_name("N");
  CLI11_PARSE(app, argc, argv);
  try {
    const pictures::RgbImage icon = draw_icon(read_file(sheet_path));
    const pictures::RgbImage sized = size == kIconSize ? icon : shrink(icon, size);
    if (as_source) {
      write_source(icon_path, sized);
    } else {
      pictures::write_png(icon_path, sized);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
