// The show's private generator gives exactly the C runtime's rand() sequence for a seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo/random.h"

namespace demo3 {
namespace {

TEST(Random, MatchesRandAfterSrand) {
  for (unsigned seed : {0u, 1u, 42u, 1766390000u, 0xFFFFFFFFu}) {
    Random random(seed);
    std::srand(seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << " draw " << i;
  }
}

TEST(Random, OtherCallsToRandDoNotDisturbIt) {
  Random a(7);
  Random b(7);
  for (int i = 0; i < 100; ++i) {
    std::rand();
    ASSERT_EQ(a.next(), b.next());
  }
}

TEST(Random, ReseedingRestartsTheSequence) {
  Random random(99);
  int first = random.next();
  random.next();
  random.seed(99);
  EXPECT_EQ(random.next(), first);
}

}  // namespace
}  // namespace demo3
