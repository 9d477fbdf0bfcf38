// The plasma: six cosine and sine tables summed per pixel, the row number subtracted, the phases
// moved on after each frame.
#include "effects/plasma.h"

#include <cmath>
#include <cstddef>

namespace demo3 {
namespace {

// Slightly less than 2 pi: every table falls a little short of its full cycle.
constexpr double kAngle = 6.283;

double angle(int steps, int divisor) { return steps * kAngle / divisor; }

// Lifted by its amplitude so that no entry is negative; stored in single precision.
float lifted(double amplitude, double wave_value) {
  return static_cast<float>(amplitude * wave_value + amplitude);
}

constexpr std::array<std::uint8_t, 6> kStartPhases = {105, 25, 51, 254, 102, 0};
constexpr std::array<int, 6> kPhaseSteps = {1, -1, 1, 1, -1, -2};

// The renderer sums in fixed point with 22 fraction bits, where the largest sum, 276, still fits an
// int32. Truncating each of the six entries loses less than one unit, so the fixed sum lies less than 6
// units below the exact sum of the floats, and the double sum's roundings move it by far less than one
// unit. A fixed sum at least kNearWhole units away from a whole number therefore truncates to the
// same integer as the double sum; the few others are summed again in double precision.
constexpr int kFractionBits = 22;
constexpr std::int32_t kFraction = (1 << kFractionBits) - 1;
constexpr std::int32_t kNearWhole = 8;

using FixedTable = std::array<std::int32_t, 256>;

FixedTable to_fixed(const std::array<float, 256>& table) {
  FixedTable fixed;
  for (int i = 0; i < 256; ++i) fixed[i] = static_cast<std::int32_t>(table[i] * (1 << kFractionBits));
  return fixed;
}

// All ones when the fixed sum lies within kNearWhole units of a whole number, else 0; written without a
// comparison so that the row loop stays plain vector arithmetic.
std::int32_t near_whole(std::int32_t fixed_sum) {
  constexpr std::int32_t kBeyondNear = kFraction & ~(2 * kNearWhole - 1);
  return (((fixed_sum + kNearWhole) & kBeyondNear) - 1) >> 31;
}

// The pixel as defined: the six floats added in this order in double precision, then truncated.
std::uint8_t exact_pixel(const Plasma& plasma, int x, int y) {
  const auto& t = plasma.table;
  const auto& p = plasma.phase;
  const double sum = static_cast<double>(t[0][(p[0] + 2 * y) & 255]) + t[1][(p[1] + x + y) & 255] +
                     t[2][(p[2] + x + y) & 255] + t[3][(p[3] + x + y) & 255] + t[4][(p[4] + x) & 255] +
                     t[5][(p[5] + x + y) & 255];
  return static_cast<std::uint8_t>(static_cast<int>(sum) - y);
}

}  // namespace

void init_plasma(Plasma& plasma) {
  for (int i = 0; i < 256; ++i) {
    plasma.table[0][i] = lifted(25, std::cos(angle(i, 256)));
    plasma.table[1][i] = lifted(15, std::cos(angle(i % 128, 128)));
    plasma.table[2][i] = lifted(30.5, std::cos(angle(255 - i, 256)));
    plasma.table[3][i] = lifted(22.5, std::sin(angle(i % 64, 64)));
    // The remainder keeps the sign of 128 - i.
    plasma.table[4][i] = lifted(20, std::cos(angle((128 - i) % 128, 128)));
    plasma.table[5][i] = lifted(25, std::sin(angle(i, 256)));
  }
  plasma.phase = kStartPhases;
}

void make_plasma(Plasma& plasma, Frame& frame) {
  const auto& p = plasma.phase;
  std::array<FixedTable, 6> fixed;
  for (std::size_t t = 0; t < fixed.size(); ++t) fixed[t] = to_fixed(plasma.table[t]);
  // Tables 1, 2, 3 and 5 follow x + y, so their part of the sum is one value per diagonal.
  std::array<std::int32_t, kScreenWidth + kScreenHeight> diagonal;
  for (int k = 0; k < static_cast<int>(diagonal.size()); ++k) {
    diagonal[k] = fixed[1][(p[1] + k) & 255] + fixed[2][(p[2] + k) & 255] + fixed[3][(p[3] + k) & 255] +
                  fixed[5][(p[5] + k) & 255];
  }
  std::array<std::int32_t, kScreenWidth> column;
  for (int x = 0; x < kScreenWidth; ++x) column[x] = fixed[4][(p[4] + x) & 255];

  for (int y = 0; y < kScreenHeight; ++y) {
    // Taking the row number off here leaves the fraction, and so the test for near whole numbers, as
    // it was; the shift then rounds toward minus infinity exactly as the colour's wrap needs.
    const std::int32_t row = fixed[0][(p[0] + 2 * y) & 255] - y * (1 << kFractionBits);
    const std::int32_t* diagonal_at_x = &diagonal[y];
    std::uint8_t* out = &frame[static_cast<std::size_t>(y) * kScreenWidth];
    int any_near_whole = 0;
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::int32_t sum = row + column[x] + diagonal_at_x[x];
      out[x] = static_cast<std::uint8_t>(sum >> kFractionBits);
      any_near_whole |= near_whole(sum);
    }
    if (any_near_whole == 0) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (near_whole(row + column[x] + diagonal_at_x[x])) out[x] = exact_pixel(plasma, x, y);
    }
  }
  for (std::size_t t = 0; t < plasma.phase.size(); ++t) {
    plasma.phase[t] = static_cast<std::uint8_t>(plasma.phase[t] + kPhaseSteps[t]);
  }
}

}  // namespace demo3
