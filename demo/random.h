// The show's own pseudo-random generator: the sequence glibc's rand() gives after srand(seed), computed
// here so that every machine and C library draws the same stars and drops, and libraries calling rand()
// in the same process cannot disturb a seeded show.
#pragma once

#include <array>
#include <cstdint>

namespace demo3 {

class Random {
 public:
  explicit Random(unsigned seed = 1);
  void seed(unsigned seed);
  // Non-negative, below 2^31: the value rand() would give next.
  int next();

 private:
  // Additive feedback over 31 words, each new word the sum of the ones 3 and 31 places back.
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  std::array<std::uint32_t, kDegree> state_{};
  int front_ = kSeparation;
  int rear_ = 0;
};

}  // namespace demo3
