// make_icon: the desktop icon, drawn as the show draws its opening: the title logo cut from the
// bitmap sheet and added over a plasma frame, seen through the ramp palette, letterboxed to a square.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "display/palettes.h"
#include "effects/plasma.h"
#include "image/bitmaps.h"
#include "image/pcx.h"
#include "platform/common/vga_colour.h"
#include "png_writer.h"

namespace {

constexpr int kIconSize = 256;
// Far enough into the plasma's motion that its waves have left their symmetric start.
constexpr int kPlasmaFrames = 120;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pictures::RgbImage draw_icon(const std::vector<std::uint8_t>& sheet_file) {
  using namespace demo3;
  Frame sheet{};
  decode_pcx_pixels(sheet_file, sheet);
  Bitmaps bitmaps;
  cut_bitmaps(sheet, bitmaps);
  Bitmap title = bitmaps.pitihan;
  title.x = (kScreenWidth - title.width) / 2;
  title.y = (kScreenHeight - title.height) / 2;

  Plasma plasma;
  init_plasma(plasma);
  Frame frame{};
  for (int i = 0; i < kPlasmaFrames; ++i) make_plasma(plasma, frame);
  bdraw_special(title, frame);
  Palette ramp{};
  genpal(ramp);

  // The middle 256 columns, between bars of palette entry 0 as the window shows them.
  pictures::RgbImage icon{kIconSize, kIconSize, std::vector<std::uint8_t>(kIconSize * kIconSize * 3)};
  const int left = (kScreenWidth - kIconSize) / 2;
  const int top = (kIconSize - kScreenHeight) / 2;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      int row = y - top;
      int entry = row >= 0 && row < kScreenHeight ? frame[row * kScreenWidth + left + x] : 0;
      for (int c = 0; c < 3; ++c) icon.rgb[(y * kIconSize + x) * 3 + c] = vga_component_to_8bit(ramp[entry * 3 + c]);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the show's desktop icon (256x256 PNG) from the bitmap sheet's title logo.", "make_icon"};
  std::string sheet_path;
  std::string icon_path;
  app.add_option("sheet", sheet_path, "The bitmap sheet KIVI.PCX")->required()->type_name("FILE");
  app.add_option("icon", icon_path, "The PNG to write")->required()->type_name("FILE");
  CLI11_PARSE(app, argc, argv);
  try {
    pictures::write_png(icon_path, draw_icon(read_file(sheet_path)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
