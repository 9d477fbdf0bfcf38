// The show's own pseudo-random generator: the C runtime's rand() sequence after srand(seed), kept in a
// private state so that libraries calling rand() in the same process cannot disturb a seeded show.
#pragma once

#include <stdlib.h>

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
  std::array<char, 128> state_{};
  random_data data_{};
};

}  // namespace demo3
