// The pond floor: rippled sand, shaded pebbles that cast soft shadows, and three koi swimming over them.
#include "water_floor.h"

#include "noise.h"
#include "shapes.h"

namespace pictures {

namespace {

constexpr std::uint32_t kSeed = 0x504F4E44;

// The entry for brightness t in 0..1, dithered, kept to the picture's band.
int shade(double t, int x, int y) {
  const double k = kLowestShade + t * (kHighestShade - kLowestShade) + bayer(x, y);
  return std::clamp(static_cast<int>(std::lround(k)), kLowestShade, kHighestShade);
}

// Wind-blown ridges: a warped triangle wave, softened at its crests.
double sand_brightness(int x, int y) {
  const double warp = fractal_noise(x / 48.0, y / 48.0, 3, kSeed) * 3.0;
  const double wave = x * 0.035 + y * 0.09 + warp;
  const double tri = std::abs(2 * (wave - std::floor(wave)) - 1);
  const double grain = hash01(x, y, 0, kSeed) * 0.08;
  const double patches = fractal_noise(x / 90.0, y / 90.0, 2, kSeed + 7) * 0.35;
  return 0.25 + 0.3 * smoothstep(0, 1, tri) + patches + grain;
}

void draw_sand(Picture& p) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      p.at(x, y) = static_cast<std::uint8_t>(shade(sand_brightness(x, y) * 0.75, x, y));
  }
}

// Darkens whatever lies below, deepest under the middle of the shape.
Shader shadow_shader(Picture& p, int strength) {
  return [&p, strength](const ShapePoint& s) {
    const double depth = std::sqrt(std::max(0.0, 1 - s.u * s.u - s.v * s.v * 0.2));
    return std::max(kLowestShade, p.at(s.x, s.y) - static_cast<int>(strength * (0.4 + 0.6 * depth)));
  };
}

void cast_shadow(Picture& p, const Ellipse& e) {
  fill_ellipse(p, {e.cx + 3, e.cy + 4, e.rx + 1, e.ry + 1, e.ax, e.ay}, shadow_shader(p, 32));
}

// A pebble's stone, from dark slate to pale quartz: the low end of its brightness and how far its light
// rises.
struct Stone {
  double base, range;
};

void draw_pebble(Picture& p, const Ellipse& e, Stone stone, std::uint32_t seed) {
  cast_shadow(p, e);
  fill_ellipse(p, e, [&](const ShapePoint& s) {
    const double speckle = (value_noise(s.x / 2.5, s.y / 2.5, seed) - 0.5) * 0.18;
    const double light = dome_light(s.u, s.v, e.ax, e.ay);
    return shade(stone.base + stone.range * (light * light * 0.95 + speckle + 0.05), s.x, s.y);
  });
}

void draw_pebbles(Picture& p) {
  constexpr int kPebbles = 70;
  constexpr Stone kStones[] = {{0.0, 0.7},  {0.0, 0.7}, {0.05, 0.8}, {0.15, 0.85},
                               {0.0, 0.55}, {0.1, 0.9}, {0.2, 0.8}};
  std::vector<std::pair<Ellipse, Stone>> pebbles;
  for (int i = 0; i < kPebbles; ++i) {
    // Mostly along the banks at the top and bottom, a few scattered in the middle.
    const double band = hash01(i, 1, 0, kSeed);
    const double y = band < 0.4   ? hash01(i, 2, 0, kSeed) * 45
                     : band < 0.8 ? 200 - hash01(i, 2, 0, kSeed) * 50
                                  : 60 + hash01(i, 2, 0, kSeed) * 80;
    const double x = hash01(i, 3, 0, kSeed) * 340 - 10;
    const double r = (band < 0.8 ? 9 : 5) + hash01(i, 4, 0, kSeed) * (band < 0.8 ? 14 : 6);
    const double flat = 0.6 + 0.35 * hash01(i, 5, 0, kSeed);
    const Ellipse e{x, y, r, r * flat, hash01(i, 6, 0, kSeed) - 0.5, hash01(i, 7, 0, kSeed) - 0.5};
    pebbles.emplace_back(e, kStones[hash(i, 8, 0, kSeed) % std::size(kStones)]);
  }
  std::sort(pebbles.begin(), pebbles.end(),
            [](const auto& a, const auto& b) { return a.first.cy < b.first.cy; });
  std::uint32_t seed = kSeed;
  for (const auto& [e, stone] : pebbles) draw_pebble(p, e, stone, ++seed);
}

// A koi seen from above: a tube with a round head that narrows to the tail, two fins, a fanned
// tail; orange with pale patches, and its shadow on the floor below.
void draw_koi(Picture& p, const Curve& spine, double girth, std::uint32_t seed) {
  const auto body = [girth](double t) {
    if (t > 1) return 0.0;
    const double head = t < 0.2 ? std::sqrt(1 - (0.2 - t) * (0.2 - t) / 0.045) : 1.0;
    return girth * head * (1 - 0.62 * t * t);
  };
  const auto tail = [girth](double t) {
    return t < 0.92 ? 0.0 : girth * 1.25 * std::min(1.0, (t - 0.92) / 0.3);
  };
  const double dx = spine.x1 - spine.x0, dy = spine.y1 - spine.y0, len = std::sqrt(dx * dx + dy * dy);
  const double sx = -dy / len, sy = dx / len;  // one side of the head

  const Curve shadow{spine.x0 + 6, spine.y0 + 8, spine.x1 + 6, spine.y1 + 8, spine.x2 + 6, spine.y2 + 8};
  fill_tube(
      p, shadow, [&](double t) { return body(t) + tail(t) * 0.8; }, 0.35, shadow_shader(p, 27));

  // Pectoral fins under the body, behind the head, swept back and out.
  const double fx = spine.x0 + dx / len * girth * 1.4, fy = spine.y0 + dy / len * girth * 1.4;
  for (const int side : {-1, 1}) {
    const Ellipse fin{fx + sx * side * girth * 1.15, fy + sy * side * girth * 1.15, girth * 0.8, girth * 0.45,
                      sx * side - dx / len * 0.7,    sy * side - dy / len * 0.7};
    fill_ellipse(p, fin, [&](const ShapePoint& s) { return shade(0.6 + 0.25 * s.u, s.x, s.y); });
  }
  fill_tube(p, spine, tail, 0.35, [&](const ShapePoint& s) {
    const double ray = std::abs(std::fmod(s.u * 2.5 + 3, 1.0) - 0.5);  // the fan's ribs
    return shade(0.5 + 0.45 * ray, s.x, s.y);
  });
  fill_tube(p, spine, body, 0.0, [&](const ShapePoint& s) {
    const bool patch = fractal_noise(s.x / 11.0, s.y / 11.0, 2, seed) > 0.56;
    const double light = dome_light(s.u * 0.95, 0.0, sx, sy);
    const double ridge = std::abs(s.u) < 0.12 && s.v > 0.25 ? 0.15 : 0.0;  // the dorsal fin's line
    return patch ? shade(0.2 * light, s.x, s.y) : shade(0.65 + 0.35 * light - ridge, s.x, s.y);
  });
  for (const int side : {-1, 1}) {
    const double ex = spine.x0 + dx / len * girth * 0.45 + sx * girth * 0.5 * side;
    const double ey = spine.y0 + dy / len * girth * 0.45 + sy * girth * 0.5 * side;
    p.plot(static_cast<int>(ex), static_cast<int>(ey), kLowestShade);
  }
}

}  // namespace

Picture make_water_floor() {
  Picture p;
  draw_sand(p);
  draw_pebbles(p);
  draw_koi(p, {78, 100, 112, 78, 152, 88}, 11, kSeed + 101);
  draw_koi(p, {268, 116, 248, 90, 216, 88}, 9.5, kSeed + 102);
  draw_koi(p, {150, 150, 128, 138, 100, 150}, 7.5, kSeed + 103);
  // Deep water and teal stay below L* 25, where only the steepest troughs take the picture, and
  // grey out before it, so that a lit pixel shaded down to them darkens rather than changes hue.
  paint(p.palette, contiguous(kRampFirst, kLowestShade - kRampFirst),
        {Lch{4, 14, 270}, Lch{10, 16, 235}, Lch{17, 13, 200}, Lch{24, 4, 150}, Lch{33, 11, 100}});
  paint(p.palette, contiguous(kLowestShade, kRampLast - kLowestShade + 1),
        {Lch{34, 12, 98}, Lch{47, 19, 94}, Lch{60, 25, 88}, Lch{72, 30, 82}, Lch{82, 36, 76}, Lch{91, 22, 80},
         Lch{99, 5, 90}});
  paint(p.palette, contiguous(1, kStarWhite - 1), {Lch{0.5, 2, 270}, Lch{3.5, 10, 270}});
  p.palette[kStarWhite] = to_rgb6(from_lch({95, 8, 230}));
  return p;
}

}  // namespace pictures
