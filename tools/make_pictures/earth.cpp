// The planet: a lit sphere with noise continents, clouds, city lights and air; a cratered moon; faint fixed
// stars.
#include "earth.h"

#include "colour.h"
#include "noise.h"
#include "shapes.h"
#include "sheet.h"

namespace pictures {

namespace {

constexpr std::uint32_t kSeed = 0x45415254;
constexpr double kPlanetX = 232, kPlanetY = 178, kPlanetR = 92;
constexpr double kMoonX = 62, kMoonY = 156, kMoonR = 17;
constexpr double kAtmosphere = 5;
// The logo's wheel: bright against space, and small enough that its turns read as a smooth cycle.
constexpr double kLogoLightness = 72, kLogoChroma = 22;
// Towards the sun: upper left, a little in front.
constexpr double kSunX = -0.75, kSunY = -0.40, kSunZ = 0.53;

// The palette's ramps; none touches entry 15 or a multiple of 16.
const Ramp kDimStars = contiguous(1, 14);
const Ramp kOcean = skipping_multiples(17, 63, kLogoCycleStep);
const Ramp kGrass = skipping_multiples(65, 95, kLogoCycleStep);
const Ramp kDesert = skipping_multiples(97, 127, kLogoCycleStep);
const Ramp kCloud = skipping_multiples(129, 175, kLogoCycleStep);
const Ramp kAir = skipping_multiples(177, 207, kLogoCycleStep);
const Ramp kCities = skipping_multiples(209, 223, kLogoCycleStep);
const Ramp kMoon = skipping_multiples(225, 254, kLogoCycleStep);

double sunlight(double nx, double ny, double nz) { return nx * kSunX + ny * kSunY + nz * kSunZ; }

// The colour of the globe at unit normal (nx, ny, nz), turned so that the continents sit well.
int planet_pixel(int x, int y, double nx, double ny, double nz) {
  // Tilt the globe: a quarter turn's worth about the view axis and a little towards us.
  const double gx = nx * 0.92 - ny * 0.39, gy = nx * 0.39 + ny * 0.92, gz = nz;
  const double height = fractal_noise(gx * 2.1 + 5, gy * 2.1 + 5, gz * 2.1 + 5, 5, kSeed);
  const double clouds = fractal_noise(gx * 2.6 + 9, gy * 7.0 + 9, gz * 2.6 + 9, 4, kSeed + 11);
  const double light = sunlight(nx, ny, nz);
  const double day = std::clamp(light * 1.4 + 0.04, 0.0, 1.0);
  const double dither = bayer(x, y) * 0.06;
  const bool land = height > 0.53;
  if (clouds + dither > 0.6 || std::abs(gy) + height * 0.15 > 0.92)
    return kCloud.dithered(0.06 + 0.94 * day, x, y);
  if (!land) {
    // The sun's glint on the sea: light reflected straight back to us.
    const double glint = std::pow(std::max(0.0, 2 * light * nz - kSunZ), 24);
    return kOcean.dithered(0.05 + 0.75 * day * (0.6 + (height - 0.3) * 1.6) + 0.35 * glint, x, y);
  }
  if (day < 0.05) {
    const bool city = hash01(x, y, 0, kSeed) > 0.82 && height < 0.62;
    return city ? kCities.index(hash01(x, y, 1, kSeed)) : kGrass.index(0.0);
  }
  const Ramp& ground = height > 0.6 ? kDesert : kGrass;
  return ground.dithered(0.05 + 0.95 * day * (0.75 + (height - 0.53) * 2.5), x, y);
}

void draw_planet(Picture& p) {
  const double outer = kPlanetR + kAtmosphere;
  fill_ellipse(p, {kPlanetX, kPlanetY, outer, outer}, [](const ShapePoint& s) {
    const double dx = s.x + 0.5 - kPlanetX, dy = s.y + 0.5 - kPlanetY;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > kPlanetR) {
      // The air above the rim: brightest on the sunny side, fading outwards.
      const double fade = 1 - (d - kPlanetR) / kAtmosphere;
      const double lit = std::clamp(0.25 + sunlight(dx / d, dy / d, 0.0), 0.0, 1.0);
      const double t = fade * fade * lit + bayer(s.x, s.y) * 0.08;
      return t < 0.04 ? -1 : kAir.index(t);
    }
    const double nx = dx / kPlanetR, ny = dy / kPlanetR, nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const int surface = planet_pixel(s.x, s.y, nx, ny, nz);
    // A blue haze on the lit limb, where we look through the most air.
    const double haze = (1 - nz) * std::clamp(sunlight(nx, ny, nz) * 1.5, 0.0, 1.0);
    return haze + bayer(s.x, s.y) * 0.1 > 0.62 ? kAir.index(0.55 + haze * 0.45) : surface;
  });
}

void draw_moon(Picture& p) {
  fill_ellipse(p, {kMoonX, kMoonY, kMoonR, kMoonR}, [](const ShapePoint& s) {
    const double crater = fractal_noise(s.x / 4.0, s.y / 4.0, 3, kSeed + 21);
    const double light = dome_light(s.u, s.v, 1, 0);
    return kMoon.dithered(light * light * (crater > 0.55 ? 0.7 : 1.0), s.x, s.y);
  });
}

void draw_fixed_stars(Picture& p) {
  constexpr int kStars = 110;
  for (int i = 0; i < kStars; ++i) {
    const int x = static_cast<int>(hash(i, 0, 0, kSeed) % kWidth),
              y = static_cast<int>(hash(i, 1, 0, kSeed) % kHeight);
    if (p.at(x, y) == kSpace) p.at(x, y) = static_cast<std::uint8_t>(kDimStars.index(hash01(i, 2, 0, kSeed)));
  }
}

}  // namespace

Picture make_earth() {
  Picture p;
  draw_planet(p);
  draw_moon(p);
  draw_fixed_stars(p);
  p.palette[kStarWhite] = {63, 63, 63};
  paint(p.palette, kDimStars, {hex(0x181820), hex(0x50506A), hex(0x9C9CB4)});
  paint(p.palette, kOcean,
        {hex(0x020616), hex(0x061C46), hex(0x0C4486), hex(0x287CBE), hex(0x78BCE6), hex(0xE8FAFF)});
  paint(p.palette, kGrass, {hex(0x040A04), hex(0x183410), hex(0x3A6A22), hex(0x7EA246), hex(0xD4DE9C)});
  paint(p.palette, kDesert, {hex(0x120A04), hex(0x462C12), hex(0x966632), hex(0xCEA466), hex(0xF8E6BE)});
  paint(p.palette, kCloud, {hex(0x080C16), hex(0x364254), hex(0x8090A6), hex(0xCCD8E6), hex(0xFFFFFF)});
  paint(p.palette, kAir, {hex(0x040A20), hex(0x0C2460), hex(0x2458B0), hex(0x64ACF0), hex(0xB8ECFF)});
  paint(p.palette, kCities, {hex(0x3A1600), hex(0xFFB040), hex(0xFFF2C4)});
  paint(p.palette, kMoon, {hex(0x0C0C10), hex(0x48464E), hex(0x9A96A0), hex(0xECE8E2)});
  // The logo's colours as it cycles. Each frame adds the logo again, so a pixel under a value of 16k
  // steps from entry 16j to 16(j + k). Entry 16j takes hue (o·j mod 16)/16 of a wheel of one
  // lightness, where o is the outline's k (9, its own inverse mod 16): the outline then turns a
  // sixteenth of the wheel a frame, and the logo's other odd values three and five sixteenths.
  const int outline_step = kCyclingTones.outline / kLogoCycleStep;
  for (int j = 1; j < 256 / kLogoCycleStep; ++j) {
    const double turn = static_cast<double>(outline_step * j % 16) / 16;
    p.palette[static_cast<std::size_t>(j * kLogoCycleStep)] =
        to_rgb6(from_lch({kLogoLightness, kLogoChroma, 360 * turn}));
  }
  return p;
}

}  // namespace pictures
