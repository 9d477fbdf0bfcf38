// The night: a teddy on a moonlit hill, waving a balloon on a string under the stars.
#include "teddy_pictures.h"

#include "noise.h"
#include "teddy_scenery.h"

namespace pictures {

using namespace scenery;

Picture make_teddy_night() {
  Picture p;
  const Ramp balloon = contiguous(16, 32), stars = contiguous(48, 16), hills = contiguous(192, 32),
             moon = contiguous(224, 31);
  constexpr std::uint32_t kSeed = 0x54454432;
  constexpr double kMoonX = 252, kMoonY = 46, kMoonR = 20;
  // Sky from deep blue to a violet glow at the horizon, brighter near the moon; stars where it is dark.
  fill_rows(p, 0, kHeight, [&](int x, int y) {
    const double dx = x - kMoonX, dy = y - kMoonY, glow = 1800 / (dx * dx + dy * dy + 1800);
    return kBackdrop.dithered(0.05 + 0.55 * y / kHeight + 0.35 * glow, x, y);
  });
  for (int i = 0; i < 140; ++i) {
    const int x = static_cast<int>(hash(i, 0, 0, kSeed) % kWidth),
              y = static_cast<int>(hash(i, 1, 0, kSeed) % 130);
    const double bright = hash01(i, 2, 0, kSeed);
    p.at(x, y) = static_cast<std::uint8_t>(stars.index(bright));
    if (bright > 0.93) {
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        p.plot(x + dx, y + dy, stars.index(0.3));
    }
  }
  // A crescent: the lit disc less a disc of sky a little to its upper left.
  fill_ellipse(p, {kMoonX, kMoonY, kMoonR, kMoonR}, [&](const ShapePoint& s) {
    const double ox = s.x + 0.5 - (kMoonX - 9), oy = s.y + 0.5 - (kMoonY - 6);
    if (ox * ox + oy * oy < kMoonR * kMoonR * 0.85) return -1;
    return moon.dithered(
        0.55 + 0.45 * dome_light(-s.u, -s.v) + (fractal_noise(s.x / 4.0, s.y / 4.0, 2, kSeed) - 0.5) * 0.3,
        s.x, s.y);
  });
  // Two rolling hills, the far one darker; moonlight catches their crests.
  const auto hill = [](double x, double base, double height, double phase) {
    const double w = std::abs(std::fmod(x / 260.0 + phase, 1.0) * 2 - 1);
    return base - height * smoothstep(0, 1, 1 - w);
  };
  fill_rows(p, 100, kHeight, [&](int x, int y) {
    const double near_top = hill(x, 178, 48, 0.35), far_top = hill(x, 150, 30, 0.8);
    if (y >= near_top)
      return hills.dithered(
          0.55 - 0.3 * (y - near_top) / 60 + 0.08 * fractal_noise(x / 6.0, y / 3.0, 2, kSeed), x, y);
    if (y >= far_top) return hills.dithered(0.38 - 0.15 * (y - far_top) / 40, x, y);
    return static_cast<int>(p.at(x, y));
  });
  const TeddyPose pose{112, 148, 9.5, true, false, false};
  const Point paw = raised_paw(pose);
  const double bx = 176, by = 44;
  for (int i = 0; i <= 40; ++i) {
    // The string sags a little between paw and balloon.
    const double t = i / 40.0, sag = 4 * t * (1 - t) * 6;
    p.plot(static_cast<int>(paw.x + (bx - paw.x) * t + sag), static_cast<int>(paw.y + (by + 26 - paw.y) * t),
           stars.index(0.2));
  }
  draw_teddy(p, pose, teddy_colours(balloon, stars.index(1.0)));
  fill_ellipse(p, {bx, by, 20, 24}, kOutline);
  fill_triangle(p, bx - 4, by + 27, bx + 4, by + 27, bx, by + 21, kOutline);
  fill_ellipse(p, {bx, by, 19, 23}, [&](const ShapePoint& s) {
    return balloon.dithered(0.1 + 0.9 * dome_light(s.u, s.v), s.x, s.y);
  });
  fill_triangle(p, bx - 3, by + 26, bx + 3, by + 26, bx, by + 21, balloon.index(0.35));

  Palette& pal = p.palette;
  pal[kOutline] = to_rgb6(hex(0x05040C));
  paint(pal, kDark, {hex(0x04040A), hex(0x1C1A2A), hex(0x3C3A54)});
  paint(pal, balloon, {hex(0x2A0414), hex(0x8A1030), hex(0xE83A50), hex(0xFFB0B8)});
  paint(pal, stars, {hex(0x50587A), hex(0xFFFFF0)});
  paint(pal, kFur, {hex(0x120C14), hex(0x3A2A30), hex(0x7A5A50), hex(0xB89478), hex(0xF0DCC0)});
  paint(pal, kMuzzle, {hex(0x4A3A40), hex(0x9A8684), hex(0xE0D4CC)});
  paint(pal, kBackdrop, {hex(0x02041A), hex(0x0C1446), hex(0x2A2A78), hex(0x6A4A9A), hex(0xB898C8)});
  paint(pal, hills, {hex(0x020A0C), hex(0x0A2226), hex(0x1E4A48), hex(0x4A8070)});
  paint(pal, moon, {hex(0x8A7A50), hex(0xF0E0A0), hex(0xFFFCE8)});
  return p;
}

}  // namespace pictures
