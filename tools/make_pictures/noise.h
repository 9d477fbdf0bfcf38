// Deterministic noise from integer hashing: the same numbers on every machine and every run.
#pragma once

#include <cstdint>

namespace pictures {

// A well-mixed 32-bit hash of three integers and a seed.
std::uint32_t hash(int x, int y, int z, std::uint32_t seed);
// A hash as a number in 0..1.
double hash01(int x, int y, int z, std::uint32_t seed);
// Smooth value noise in 0..1 over a lattice of unit cells, in two or three dimensions.
double value_noise(double x, double y, std::uint32_t seed);
double value_noise(double x, double y, double z, std::uint32_t seed);
// Sums of octaves, each twice the frequency and half the weight of the one before, scaled to 0..1.
double fractal_noise(double x, double y, int octaves, std::uint32_t seed);
double fractal_noise(double x, double y, double z, int octaves, std::uint32_t seed);

}  // namespace pictures
