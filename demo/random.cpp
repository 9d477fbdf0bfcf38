// glibc's rand() is random_r() over a 128-byte TYPE_3 state, so the same state in our hands yields
// the same sequence without sharing the process-wide one.
#include "demo/random.h"

namespace demo3 {

Random::Random(unsigned seed_value) { seed(seed_value); }

void Random::seed(unsigned seed_value) {
  data_ = random_data{};
  initstate_r(seed_value, state_.data(), state_.size(), &data_);
}

int Random::next() {
  std::int32_t value = 0;
  random_r(&data_, &value);
  return value;
}

}  // namespace demo3
