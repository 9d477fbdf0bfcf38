// The sunset: two teddies under a banner on poles, which the logos are later written on, before a setting
// sun.
#include "teddy_pictures.h"

#include "logo_ramp.h"
#include "noise.h"
#include "teddy_scenery.h"

namespace pictures {

using namespace scenery;

Picture make_teddy_sunset() {
  Picture p;
  const Ramp ground = contiguous(16, 32), cloth = contiguous(48, 16), scarf = contiguous(240, 15);
  const Ramp gold = contiguous(kLogoRampFirst, kLogoRampLast - kLogoRampFirst + 1);
  // Its own dark shades, clear of entries 1 and 3, where the halved starfield logo falls.
  const Ramp dark = contiguous(4, 12);
  constexpr std::uint32_t kSeed = 0x54454433;
  constexpr double kSunX = 238, kSunY = 150, kSunR = 34;
  constexpr int kHorizon = 150;
  constexpr int kBannerTop = 92, kBannerBottom = 123, kBannerLeft = 11, kBannerRight = 309;
  // Sky from violet overhead to orange at the horizon, with streaks of cloud.
  fill_rows(p, 0, kHorizon + 10, [&](int x, int y) {
    const double streak = smoothstep(0.55, 0.75, fractal_noise(x / 70.0, y / 5.0, 3, kSeed)) * 0.12;
    return kBackdrop.dithered(0.04 + 0.9 * std::pow(y / static_cast<double>(kHorizon), 1.4) + streak, x, y);
  });
  fill_ellipse(p, {kSunX, kSunY, kSunR, kSunR},
               [&](const ShapePoint& s) { return gold.dithered(0.62 + 0.33 * (1 - s.v) / 2, s.x, s.y); });
  // Dusky hills in front of the sun, lighter where they face it.
  fill_rows(p, 120, kHeight, [&](int x, int y) {
    const double top = kHorizon - 8 + 10 * fractal_noise(x / 60.0, 0, 2, kSeed + 3) -
                       12 * smoothstep(0, 1, 1 - std::abs(x - 90) / 90.0);
    if (y < top) return static_cast<int>(p.at(x, y));
    const double rim = std::max(0.0, 1 - (y - top) / 6) * 0.35;
    return ground.dithered(
        0.3 + 0.3 * fractal_noise(x / 9.0, y / 4.0, 2, kSeed + 4) + rim - 0.15 * (y - top) / 60, x, y);
  });
  // The banner on two poles: dark cloth with soft folds, gold hems.
  for (const int pole : {kBannerLeft - 4, kBannerRight + 1}) {
    for (int y = kBannerTop - 8; y < 178; ++y) {
      for (int x = pole; x < pole + 4; ++x)
        p.at(x, y) = static_cast<std::uint8_t>(x == pole ? kOutline : dark.index(0.35 + 0.2 * (x - pole)));
    }
    fill_ellipse(p, {pole + 2.0, kBannerTop - 9.0, 3.5, 3.5},
                 [&](const ShapePoint& s) { return gold.index(0.5 + 0.4 * dome_light(s.u, s.v)); });
  }
  fill_rows(p, kBannerTop, kBannerBottom, [&](int x, int y) {
    if (x < kBannerLeft || x > kBannerRight) return static_cast<int>(p.at(x, y));
    if (y < kBannerTop + 2 || y >= kBannerBottom - 2)
      return gold.index(y == kBannerTop || y == kBannerBottom - 1 ? 0.35 : 0.6);
    const double fold = std::abs(std::fmod(x / 37.0, 1.0) * 2 - 1);
    return cloth.dithered(0.25 + 0.35 * smoothstep(0, 1, fold), x, y);
  });
  for (int x = kBannerLeft; x <= kBannerRight; ++x) {
    // A fringe of little points along the lower hem.
    const int drop = 3 - std::abs(x % 6 - 3);
    for (int y = kBannerBottom; y < kBannerBottom + drop; ++y)
      p.at(x, y) = static_cast<std::uint8_t>(gold.index(0.35));
  }
  const TeddyPose parent{110, 164, 8.5, true, false, false}, cub{200, 178, 5.5, false, true, true};
  ground_shadow(p, {113, 193, 40, 6}, ground);
  ground_shadow(p, {202, 197, 26, 4}, ground);
  draw_teddy(p, parent, teddy_colours(scarf, gold.index(1.0), dark));
  draw_teddy(p, cub, teddy_colours(scarf, gold.index(1.0), dark));

  Palette& pal = p.palette;
  pal[kOutline] = to_rgb6(hex(0x140614));
  paint(pal, dark, {hex(0x0A040C), hex(0x2A1424), hex(0x5A3444)});
  paint(pal, ground, {hex(0x0C0618), hex(0x261838), hex(0x4A2A48), hex(0x9A5050)});
  paint(pal, cloth, {hex(0x080A24), hex(0x1A1E4A), hex(0x343A78)});
  paint(pal, kFur, {hex(0x1E0A0C), hex(0x5A2A20), hex(0xA85E34), hex(0xE8A060), hex(0xFFDCA0)});
  paint(pal, kMuzzle, {hex(0x7A4A3A), hex(0xD09A78), hex(0xFFE2C4)});
  paint(pal, kBackdrop,
        {hex(0x180830), hex(0x3A1050), hex(0x8A2468), hex(0xE0505A), hex(0xFF9A48), hex(0xFFD070)});
  paint_logo_ramp(pal);
  paint(pal, scarf, {hex(0x0A2A30), hex(0x1A8A8A), hex(0x8AF0E0)});
  return p;
}

}  // namespace pictures
