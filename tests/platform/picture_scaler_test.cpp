// The software path's picture against a plain two-step reference (nearest-neighbour to the whole
// multiple, then bilinear to the 4:3 rectangle) on several window sizes, the border in entry 0, and
// redrawing into kept pixels giving the same picture as a fresh draw while writing only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/common/vga_colour.h"
#include "platform/realtime/picture_scaler.h"

namespace demo3 {
namespace {

// A frame of small squares in many colours and a palette that sets neighbouring entries far apart,
// so that any wrong tap or weight shows.
Frame checked_frame(int seed) {
  Frame frame{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      frame[static_cast<std::size_t>(y * kScreenWidth + x)] =
          static_cast<std::uint8_t>((x / 3 * 7 + y / 2 * 13 + seed) % 256);
    }
  }
  return frame;
}

Palette spread_palette() {
  Palette palette{};
  for (int entry = 0; entry < 256; ++entry) {
    palette[static_cast<std::size_t>(entry) * 3] = static_cast<std::uint8_t>(entry * 37 % 64);
    palette[static_cast<std::size_t>(entry) * 3 + 1] = static_cast<std::uint8_t>(entry * 11 % 64);
    palette[static_cast<std::size_t>(entry) * 3 + 2] = static_cast<std::uint8_t>(63 - entry % 64);
  }
  return palette;
}

// Red, green and blue of each pixel of a picture, as the reference computes them.
using Rgb = std::array<double, 3>;

// The window as the GPU path draws it, in floating point: the frame's colours blown up by whole
// factors, sampled bilinearly at pixel centres with clamped edges, inside a border of entry 0.
std::vector<Rgb> reference(const Frame& frame, const Palette& palette, Size size) {
  Rect picture = picture_rect(size);
  Size upscaled = upscale_size({picture.width, picture.height});
  int fx = upscaled.width / kScreenWidth;
  int fy = upscaled.height / kScreenHeight;
  auto colour = [&](int ux, int uy) {
    std::uint32_t argb = vga_argb(
        &palette[static_cast<std::size_t>(frame[static_cast<std::size_t>(uy / fy * kScreenWidth + ux / fx)]) *
                 3]);
    return Rgb{double(argb >> 16 & 0xff), double(argb >> 8 & 0xff), double(argb & 0xff)};
  };
  std::uint32_t border = vga_argb(&palette[0]);
  Rgb border_rgb{double(border >> 16 & 0xff), double(border >> 8 & 0xff), double(border & 0xff)};
  std::vector<Rgb> out(static_cast<std::size_t>(size.width) * size.height, border_rgb);
  for (int y = 0; y < picture.height; ++y) {
    double v = std::max(0.0, (y + 0.5) * upscaled.height / picture.height - 0.5);
    int v0 = static_cast<int>(v);
    int v1 = std::min(v0 + 1, upscaled.height - 1);
    double fv = v - v0;
    for (int x = 0; x < picture.width; ++x) {
      double u = std::max(0.0, (x + 0.5) * upscaled.width / picture.width - 0.5);
      int u0 = static_cast<int>(u);
      int u1 = std::min(u0 + 1, upscaled.width - 1);
      double fu = u - u0;
      Rgb a = colour(u0, v0), b = colour(u1, v0), c = colour(u0, v1), d = colour(u1, v1);
      Rgb& pixel = out[static_cast<std::size_t>(picture.y + y) * size.width + picture.x + x];
      for (int k = 0; k < 3; ++k) {
        pixel[k] = (a[k] * (1 - fu) + b[k] * fu) * (1 - fv) + (c[k] * (1 - fu) + d[k] * fu) * fv;
      }
    }
  }
  return out;
}

struct Target {
  explicit Target(Size size, int padding = 3)
      : size(size),
        pitch((size.width + padding) * 4),
        pixels(static_cast<std::size_t>(pitch / 4) * size.height) {}
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * (pitch / 4) + x]; }
  Size size;
  int pitch;
  std::vector<std::uint32_t> pixels;
};

// The largest difference of any colour component between the drawn target and the reference.
double worst_difference(const Target& target, const std::vector<Rgb>& expected) {
  double worst = 0;
  for (int y = 0; y < target.size.height; ++y) {
    for (int x = 0; x < target.size.width; ++x) {
      std::uint32_t argb = target.at(x, y);
      const Rgb& want = expected[static_cast<std::size_t>(y) * target.size.width + x];
      Rgb got{double(argb >> 16 & 0xff), double(argb >> 8 & 0xff), double(argb & 0xff)};
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(got[k] - want[k]));
      if ((argb >> 24) != 0xff) return 999;
    }
  }
  return worst;
}

TEST(PictureScaler, MatchesTheTwoStepScaleOnEveryWindowSize) {
  const Size sizes[] = {{1280, 960},  {1920, 1080}, {900, 400},  {320, 240},
                        {1001, 1000}, {641, 481},   {2560, 1440}};
  Frame frame = checked_frame(0);
  Palette palette = spread_palette();
  for (Size size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    Target target(size);
    PictureScaler scaler;
    RowSpan rows = scaler.draw(frame, palette, target.pixels.data(), size, target.pitch, false);
    EXPECT_EQ(rows, (RowSpan{0, size.height}));
    // 8-bit weights and two truncations against exact arithmetic: a few steps of 255 at most, where
    // a wrong tap or weight would be tens.
    EXPECT_LE(worst_difference(target, reference(frame, palette, size)), 4.0);
  }
}

// Pixel-perfect: every frame pixel is an exact N x N block of its colour in the middle of the
// window, the border in entry 0 around it, on sizes between multiples too.
TEST(PictureScaler, PixelPerfectDrawsExactBlocksInsideTheBorder) {
  struct Case {
    Size size;
    Rect picture;
  };
  const Case cases[] = {
      {{1000, 700}, {20, 50, 960, 600}},
      {{1920, 1080}, {160, 40, 1600, 1000}},
      {{641, 401}, {0, 0, 640, 400}},
  };
  Frame frame = checked_frame(3);
  Palette palette = spread_palette();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
    Target target(c.size);
    PictureScaler scaler;
    scaler.set_scaling(Scaling::pixel_perfect);
    scaler.draw(frame, palette, target.pixels.data(), c.size, target.pitch, false);
    int block = c.picture.width / kScreenWidth;
    int wrong = 0;
    for (int y = 0; y < c.size.height; ++y) {
      for (int x = 0; x < c.size.width; ++x) {
        int fx = x - c.picture.x;
        int fy = y - c.picture.y;
        bool inside = fx >= 0 && fy >= 0 && fx < c.picture.width && fy < c.picture.height;
        std::uint8_t entry =
            inside ? frame[static_cast<std::size_t>(fy / block * kScreenWidth + fx / block)] : 0;
        if (target.at(x, y) != vga_argb(&palette[static_cast<std::size_t>(entry) * 3])) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PictureScaler, RedrawingIntoKeptPixelsEqualsAFreshDrawAndWritesOnlyChangedRows) {
  Size size{1000, 700};  // a blend on both axes, with a border left and right
  Palette palette = spread_palette();
  Frame first = checked_frame(0);
  Target kept(size);
  PictureScaler scaler;
  scaler.draw(first, palette, kept.pixels.data(), size, kept.pitch, false);

  auto expect_like_fresh = [&](const Frame& frame, const Palette& colours) {
    Target fresh(size);
    PictureScaler other;
    other.draw(frame, colours, fresh.pixels.data(), size, fresh.pitch, false);
    EXPECT_EQ(kept.pixels, fresh.pixels);
  };

  RowSpan rows = scaler.draw(first, palette, kept.pixels.data(), size, kept.pitch, true);
  EXPECT_TRUE(rows.empty()) << "nothing changed, nothing written";

  Frame second = first;
  second[100 * kScreenWidth + 7] ^= 0x55;  // one pixel of frame row 100, which shows at about y 350
  rows = scaler.draw(second, palette, kept.pixels.data(), size, kept.pitch, true);
  EXPECT_GE(rows.begin, 340);
  EXPECT_LE(rows.end, 360);
  EXPECT_FALSE(rows.empty());
  expect_like_fresh(second, palette);

  Palette dimmer = palette;
  dimmer[5 * 3] = 1;  // one colour, not the border's
  rows = scaler.draw(second, dimmer, kept.pixels.data(), size, kept.pitch, true);
  EXPECT_EQ(rows, (RowSpan{0, 700})) << "every row may hold the colour";
  expect_like_fresh(second, dimmer);

  dimmer[0] = 63;  // the border's colour, red
  dimmer[1] = 0;
  dimmer[2] = 0;
  scaler.draw(second, dimmer, kept.pixels.data(), size, kept.pitch, true);
  EXPECT_EQ(kept.at(0, 0) & 0xffffff, 0xff0000u);
  expect_like_fresh(second, dimmer);

  // A target that was not kept is drawn whole, even with nothing changed.
  std::fill(kept.pixels.begin(), kept.pixels.end(), 0);
  rows = scaler.draw(second, dimmer, kept.pixels.data(), size, kept.pitch, false);
  EXPECT_EQ(rows, (RowSpan{0, 700}));
  expect_like_fresh(second, dimmer);
}

}  // namespace
}  // namespace demo3
