// glibc's TYPE_3 generator as its srandom() seeds it: the words come from the minimal-standard LCG
// (16807 modulo 2^31-1), the first 310 outputs are thrown away, and each output drops the sum's low bit.
#include "demo/random.h"

namespace demo3 {

Random::Random(unsigned seed_value) { seed(seed_value); }

void Random::seed(unsigned seed_value) {
  if (seed_value == 0) seed_value = 1;
  // The seed is taken as a signed 32-bit word, so seeds from 2^31 up start the LCG from a negative value
  // and rely on C's truncating division, exactly as glibc does.
  auto word = static_cast<std::int32_t>(seed_value);
  state_[0] = static_cast<std::uint32_t>(word);
  for (int i = 1; i < kDegree; ++i) {
    // Schrage's method: 16807 * word mod (2^31 - 1) without overflowing 32 bits.
    std::int32_t hi = word / 127773;
    std::int32_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state_[i] = static_cast<std::uint32_t>(word);
  }
  front_ = kSeparation;
  rear_ = 0;
  for (int i = 0; i < kDegree * 10; ++i) next();
}

int Random::next() {
  std::uint32_t value = state_[front_] += state_[rear_];
  if (++front_ == kDegree) front_ = 0;
  if (++rear_ == kDegree) rear_ = 0;
  return static_cast<int>(value >> 1);
}

}  // namespace demo3
