// Hash-based value noise.
#include "noise.h"

#include <cmath>
#include <initializer_list>

namespace pictures {

namespace {

// Builds smooth noise from a hash of lattice points, with no stored table or state, so a value
// depends only on its coordinates and seed. Value noise blends the hashes at the eight corners of
// a cell, and fractal noise sums it over octaves; the two-dimensional forms are the slice at z =
// 0.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

std::uint32_t hash(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  for (const int v : {x, y, z}) {
    // Mixing in one coordinate at a time makes their order count; the unsigned arithmetic wraps by
    // definition, for negative coordinates too.
    h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
  }
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

double hash01(int x, int y, int z, std::uint32_t seed) { return hash(x, y, z, seed) / 4294967295.0; }

double value_noise(double x, double y, std::uint32_t seed) { return value_noise(x, y, 0.0, seed); }

double value_noise(double x, double y, double z, std::uint32_t seed) {
  // Floor, unlike a plain cast, keeps cells even across zero: -0.25 lies in cell -1 at fraction
  // 0.75.
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const double tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
  auto corner = [&](int dx, int dy, int dz) { return hash01(ix + dx, iy + dy, iz + dz, seed); };
  auto plane = [&](int dz) {
    return lerp(lerp(corner(0, 0, dz), corner(1, 0, dz), tx), lerp(corner(0, 1, dz), corner(1, 1, dz), tx),
                ty);
  };
  return lerp(plane(0), plane(1), tz);
}

double fractal_noise(double x, double y, int octaves, std::uint32_t seed) {
  return fractal_noise(x, y, 0.0, octaves, seed);
}

double fractal_noise(double x, double y, double z, int octaves, std::uint32_t seed) {
  double sum = 0, weight = 1, total = 0, scale = 1;
  for (int o = 0; o < octaves; ++o) {
    // A new seed for each octave keeps their lattices from repeating one pattern at the origin.
    sum += weight * value_noise(x * scale, y * scale, z * scale, seed + static_cast<std::uint32_t>(o));
    total += weight;
    weight *= 0.5;
    scale *= 2.0;
  }
  // Five octaves weigh 1.9375 in total; at least one is needed, or this divides zero by zero.
  return sum / total;
}

}  // namespace pictures
