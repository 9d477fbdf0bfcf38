// The written-out wave tables are the ones the extended-precision rule gives, where that precision exists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "effects/wave_tables.h"

namespace demo3 {
namespace {

// The rule the tables were first computed by: the constant is the literal 3.141592654, not pi, the angle
// passes through double, and the sine and product are taken in 80-bit long double before truncating.
WaveTables derive_wave_tables() {
  auto wave = [](long double amplitude, long double (*f)(long double), double angle) {
    return static_cast<std::int8_t>(static_cast<int>(amplitude * f(static_cast<long double>(angle))));
  };
  auto sin = [](long double x) { return std::sin(x); };
  auto cos = [](long double x) { return std::cos(x); };
  WaveTables tables;
  const long double p = 3.141592654L;
  for (int i = 0; i < 256; ++i) {
    long double t = static_cast<long double>(i) * p;
    auto a = static_cast<double>(t / 128);
    auto b = static_cast<double>(t / 64);
    tables.wave_sin66[i] = wave(66.0L, sin, a);
    tables.wave_cos120[i] = wave(120.0L, cos, a);
    tables.wave_sin30[i] = wave(30.0L, sin, b);
  }
  return tables;
}

TEST(WaveTables, EqualTheExtendedPrecisionRule) {
#if defined(__x86_64__) || defined(__i386__)
  static_assert(std::numeric_limits<long double>::digits == 64, "x86 long double is the 80-bit type");
  WaveTables built;
  build_wave_tables(built);
  WaveTables derived = derive_wave_tables();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(built.wave_sin66[i], derived.wave_sin66[i]) << "wave_sin66[" << i << "]";
    EXPECT_EQ(built.wave_cos120[i], derived.wave_cos120[i]) << "wave_cos120[" << i << "]";
    EXPECT_EQ(built.wave_sin30[i], derived.wave_sin30[i]) << "wave_sin30[" << i << "]";
  }
#else
  GTEST_SKIP() << "no 80-bit long double on this machine to derive the tables with";
#endif
}

}  // namespace
}  // namespace demo3
