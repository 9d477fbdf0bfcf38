// The portrait: a teddy with a bow tie in a nursery, between letter blocks, on a board floor.
#include "teddy_pictures.h"

#include "noise.h"
#include "pixel_font.h"
#include "teddy_scenery.h"

namespace pictures {

using namespace scenery;

namespace {

// A child's letter block: front face with a letter, lit top, shaded side.
void draw_block(Picture& p, int x, int y, int size, char letter, const Ramp& ramp, int letter_entry) {
  const int depth = size / 3;
  // The top and the right side, each first a pixel larger in the outline colour.
  fill_parallelogram(p, x - 1, y + 1, size + 2, 0, depth + 1, -depth - 2, kOutline);
  fill_parallelogram(p, x + size, y + size + 1, 0, -size - 2, depth + 1, -depth - 1, kOutline);
  fill_parallelogram(p, x, y, size, 0, depth, -depth, ramp.index(0.95));
  fill_parallelogram(p, x + size, y + size, 0, -size, depth, -depth, ramp.index(0.3));
  for (int j = 0; j <= size; ++j) {
    for (int i = -1; i <= size; ++i)
      p.plot(x + i, y + j, i < 0 || j == size ? kOutline : ramp.dithered(0.7 - 0.2 * j / size, x + i, y + j));
  }
  const int scale = size / 9;
  const int left = x + (size - kGlyphWidth * scale) / 2, top = y + (size - kGlyphHeight * scale) / 2;
  for (int gy = 0; gy < kGlyphHeight * scale; ++gy) {
    for (int gx = 0; gx < kGlyphWidth * scale; ++gx) {
      if (glyph_pixel(letter, gx / scale, gy / scale)) p.plot(left + gx, top + gy, letter_entry);
    }
  }
}

}  // namespace

Picture make_teddy_portrait() {
  Picture p;
  const Ramp ribbon = contiguous(16, 32), white = contiguous(48, 16), floor = contiguous(192, 32),
             blocks = contiguous(224, 31);
  constexpr int kFloorTop = 150;
  constexpr std::uint32_t kSeed = 0x54454431;
  // Striped wallpaper with small dots, darkening towards the corners.
  fill_rows(p, 0, kFloorTop, [&](int x, int y) {
    const double cx = (x - 160) / 200.0, cy = (y - 90) / 160.0;
    const double vignette = 1 - (cx * cx + cy * cy) * 1.1;
    const bool stripe = (x / 20) % 2 == 0;
    const bool dot =
        !stripe &&
        (x % 20 - 10) * (x % 20 - 10) + ((y + (x / 40) * 12) % 24 - 12) * ((y + (x / 40) * 12) % 24 - 12) < 5;
    return kBackdrop.dithered((stripe ? 0.72 : 0.6) * vignette + (dot ? 0.2 : 0.0), x, y);
  });
  // Skirting board, then floor boards with grain, their seams offset from row to row.
  fill_rows(p, kFloorTop - 6, kFloorTop,
            [&](int, int y) { return floor.index(y == kFloorTop - 6 ? 0.95 : 0.75); });
  fill_rows(p, kFloorTop, kHeight, [&](int x, int y) {
    const int board = (y - kFloorTop) / 10;
    const bool seam = (y - kFloorTop) % 10 == 0 || (x + board * 97) % 130 == 0;
    const double grain = fractal_noise(x / 30.0, y / 1.5 + board * 5, 3, kSeed);
    return seam ? floor.index(0.1) : floor.dithered(0.3 + 0.35 * grain + 0.1 * (board % 2), x, y);
  });
  const TeddyPose pose{160, 112, 13, false, false, true};
  ground_shadow(p, {163, 154, 62, 9}, floor);
  draw_teddy(p, pose, teddy_colours(ribbon, white.index(1.0)));
  draw_block(p, 28, 148, 27, 'A', blocks, ribbon.index(0.7));
  draw_block(p, 62, 160, 27, 'B', ribbon, white.index(1.0));
  draw_block(p, 254, 152, 27, 'C', blocks, white.index(1.0));

  Palette& pal = p.palette;
  pal[kOutline] = to_rgb6(hex(0x1A0C06));
  paint(pal, kDark, {hex(0x0A0604), hex(0x2A1C16), hex(0x5A463C)});
  paint(pal, ribbon, {hex(0x3A0610), hex(0x9A1426), hex(0xE8404A), hex(0xFFA0A0)});
  paint(pal, white, {hex(0xC8C0B8), hex(0xFFFFFF)});
  paint(pal, kFur, {hex(0x2A1206), hex(0x6A3816), hex(0xAE6C2E), hex(0xDCA45C), hex(0xFFE4AC)});
  paint(pal, kMuzzle, {hex(0x7A5638), hex(0xCCA27A), hex(0xFAE6C6)});
  paint(pal, kBackdrop, {hex(0x2A3640), hex(0x5A8088), hex(0xA8CCC4), hex(0xE8F4E0)});
  paint(pal, floor, {hex(0x1C0E06), hex(0x5A3418), hex(0x96602E), hex(0xD09A5A)});
  paint(pal, blocks, {hex(0x0C1A3A), hex(0x2450A0), hex(0x5A9AE8), hex(0xC0E4FF)});
  return p;
}

}  // namespace pictures
