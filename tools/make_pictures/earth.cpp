// The planet: a lit sphere with noise continents, clouds, city lights and air; a cratered moon; a galaxy at
// the vanishing point; faint fixed stars.
#include "earth.h"

#include "colour.h"
#include "noise.h"
#include "pictures.h"
#include "shapes.h"
#include "sheet.h"

namespace pictures {

namespace {

constexpr std::uint32_t kSeed = 0x45415254;
constexpr double kPlanetX = 232, kPlanetY = 178, kPlanetR = 92;
constexpr double kMoonX = 62, kMoonY = 156, kMoonR = 17;
constexpr double kAtmosphere = 5;
// Tilted a little, as a disc seen at a slant; its fill reaches further, over the whole of the pile's box.
constexpr double kGalaxyRx = 18, kGalaxyRy = 11, kGalaxyTilt = -0.3, kGalaxyReach = 1.4;
// The logo's wheel: bright against space, and colourful within what the screen shows of every hue there.
constexpr double kLogoLightness = 72, kLogoChroma = 32;
// Towards the sun: upper left, a little in front.
constexpr double kSunX = -0.75, kSunY = -0.40, kSunZ = 0.53;

// The palette's ramps: the odd entries but star white.
const Ramp kDimStars = skipping_multiples(1, 13, kWheelStep);
const Ramp kOcean = skipping_multiples(17, 61, kWheelStep);
const Ramp kGrass = skipping_multiples(63, 91, kWheelStep);
const Ramp kDesert = skipping_multiples(93, 121, kWheelStep);
const Ramp kCloud = skipping_multiples(123, 167, kWheelStep);
const Ramp kAir = skipping_multiples(169, 197, kWheelStep);
const Ramp kCities = skipping_multiples(199, 211, kWheelStep);
const Ramp kMoon = skipping_multiples(213, 241, kWheelStep);
// Its first entry is as black as space, so the galaxy's edge fades into it while still keeping stars off.
const Ramp kGalaxy = skipping_multiples(243, 255, kWheelStep);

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

bool in_pile(int x, int y) {
  return std::abs(x - kVanishingX) <= kPileHalfWidth && std::abs(y - kVanishingY) <= kPileHalfHeight;
}

// A spiral seen at a slant: a bright core and two arms winding out into the dark. Where it is black it
// stays space, so that stars still show there, but for the pile's box.
void draw_galaxy(Picture& p) {
  const Ellipse reach{
      kVanishingX + 0.5, kVanishingY + 0.5, kGalaxyRx * kGalaxyReach, kGalaxyRy * kGalaxyReach, 1,
      kGalaxyTilt};
  fill_ellipse(p, reach, [](const ShapePoint& s) {
    const double u = s.u * kGalaxyReach, v = s.v * kGalaxyReach, r = std::sqrt(u * u + v * v);
    const double arms = std::pow(0.5 + 0.5 * std::cos(2 * std::atan2(v, u) - 7 * r), 2);
    const double core = std::exp(-r * r * 22);
    const double light = core + 0.8 * arms * (1 - r) * smoothstep(0.1, 0.35, r);
    const int entry = kGalaxy.dithered(light, s.x, s.y);
    return entry == kGalaxy.entries.front() && !in_pile(s.x, s.y) ? -1 : entry;
  });
}

// The logo's pixels over a fixed star would walk the picture's own colours, so none lies under its ink.
void draw_fixed_stars(Picture& p) {
  constexpr int kStars = 110;
  const Picture sheet = make_sheet();
  const auto under_logo = [&](int x, int y) {
    const int i = x - kPitihanX, j = y - kPitihanY;
    return i >= 0 && i < kPitihanRect.width && j >= 0 && j < kPitihanRect.height &&
           sheet.at(kPitihanRect.x + i, kPitihanRect.y + j) != 0;
  };
  for (int i = 0; i < kStars; ++i) {
    const int x = static_cast<int>(hash(i, 0, 0, kSeed) % kWidth),
              y = static_cast<int>(hash(i, 1, 0, kSeed) % kHeight);
    if (p.at(x, y) == kSpace && !under_logo(x, y))
      p.at(x, y) = static_cast<std::uint8_t>(kDimStars.index(hash01(i, 2, 0, kSeed)));
  }
}

}  // namespace

Picture make_earth() {
  Picture p;
  draw_galaxy(p);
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
  paint(p.palette, kGalaxy,
        {hex(0x000000), hex(0x0E0C1E), hex(0x2C2848), hex(0x6A5C84), hex(0xC8B8C8), hex(0xFFF4E0)});
  // The logo's colours as it cycles. Each frame adds the logo again, so over space a pixel under a value
  // of 2d steps from entry 2k to 2(k + d): entry 2k takes hue k/128 of a wheel of one lightness, so a
  // small d turns the pixel a little a frame, and an odd one brings it back to black only once in 128.
  for (int k = 1; k < kWheelEntries; ++k) {
    p.palette[static_cast<std::size_t>(k * kWheelStep)] =
        to_rgb6(from_lch({kLogoLightness, kLogoChroma, 360.0 * k / kWheelEntries}));
  }
  return p;
}

}  // namespace pictures
