// The show's generator gives exactly glibc's rand() sequence for a seed, on any C library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "demo/random.h"

#ifdef __GLIBC__
#include <stdlib.h>
#endif

namespace demo3 {
namespace {

TEST(Random, KnownSequences) {
  // Values glibc's rand() gives after srand(seed); they hold here on every platform and C library.
  struct Case {
    unsigned seed;
    std::vector<int> first;
  };
  const Case cases[] = {
      {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335, 719885386, 1649760492}},
      {0, {1804289383, 846930886, 1681692777, 1714636915}},
      {42, {71876166, 708592740, 1483128881, 907283241, 442951012, 537146758, 1366999021, 1854614940}},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    for (int expected : c.first) EXPECT_EQ(random.next(), expected) << "seed " << c.seed;
  }
}

#ifdef __GLIBC__
// Seeds where the seeding could go wrong: zero, the LCG's modulus and its neighbours (the modulus
// itself gives an all-zero state), seeds read as negative words, and a spread in between.
std::vector<unsigned> seeds_to_check() {
  std::vector<unsigned> seeds = {0u,          1u,          2u,          127773u,     127774u,
                                 2147483646u, 2147483647u, 2147483648u, 2147483649u, 4294967294u,
                                 4294967295u, 42u,         1766390000u};
  for (unsigned s = 0; s < 2000; ++s) seeds.push_back(s * 2654435761u);
  return seeds;
}
#endif

TEST(Random, MatchesGlibcRandomR) {
#ifdef __GLIBC__
  for (unsigned seed : seeds_to_check()) {
    std::array<char, 128> state{};
    random_data data{};
    initstate_r(seed, state.data(), state.size(), &data);
    Random random(seed);
    for (int i = 0; i < 1000; ++i) {
      std::int32_t expected = 0;
      random_r(&data, &expected);
      ASSERT_EQ(random.next(), expected) << "seed " << seed << " draw " << i;
    }
  }
#else
  GTEST_SKIP() << "not glibc: no random_r here to compare with";
#endif
}

TEST(Random, MatchesRandAfterSrand) {
#ifdef __GLIBC__
  for (unsigned seed : {0u, 1u, 42u, 2147483648u, 0xFFFFFFFFu}) {
    Random random(seed);
    std::srand(seed);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << " draw " << i;
  }
#else
  GTEST_SKIP() << "not glibc: this rand() has a sequence of its own";
#endif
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
