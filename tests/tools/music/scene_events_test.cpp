// The music's events on the rows the scenes read, heard in the render: the accents of order 13,
// the change at row 32 of orders 8 and 9, the impact and the riser through order 12, the
// credits' entry at 25.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "generated_module.h"

namespace make_music_test {
namespace {

// How much louder the 100 ms after a row's start are than the 100 ms before it, in dB.
double onset_db(int order, int row) {
  const double t = row_time(order, row);
  return level_db(t, t + 0.1) - level_db(t - 0.1, t);
}

// The strongest onset on the beats of an order position, leaving out the given rows.
double strongest_other_beat_db(int order, const std::vector<int>& left_out) {
  double strongest = -200;
  for (int row = 0; row < 64; row += 4)
    if (std::find(left_out.begin(), left_out.end(), row) == left_out.end())
      strongest = std::max(strongest, onset_db(order, row));
  return strongest;
}

struct Onset {
  int order;
  std::vector<int> rows;  // every row the scene reacts to in this order position
};

void PrintTo(const Onset& onset, std::ostream* out) { *out << "order " << onset.order; }

class SceneOnsetTest : public ::testing::TestWithParam<Onset> {};

// Each event row stands out: at least 6 dB up, and 2 dB above any other beat of its pattern.
TEST_P(SceneOnsetTest, EventRowsAreTheStrongestOnsetsOfTheirOrderPosition) {
  const Onset& onset = GetParam();
  const double others = strongest_other_beat_db(onset.order, onset.rows);
  for (int row : onset.rows) {
    SCOPED_TRACE("order " + std::to_string(onset.order) + " row " + std::to_string(row));
    EXPECT_GE(onset_db(onset.order, row), 6.0);
    EXPECT_GE(onset_db(onset.order, row), others + 2.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Accents, SceneOnsetTest,
                         ::testing::Values(Onset{13, {0, 16, 20, 52}}, Onset{8, {32}}, Onset{9, {32}},
                                           Onset{12, {0}}, Onset{25, {0}}),
                         [](const auto& info) { return "order" + std::to_string(info.param.order); });

TEST(SceneEvents, OrdersEightAndNineGrowLouderAtRowThirtyTwo) {
  for (int order : {8, 9}) {
    const double first_half = level_db(row_time(order, 0), row_time(order, 32));
    const double second_half = level_db(row_time(order, 32), row_time(order, 64));
    EXPECT_GE(second_half, first_half + 2.0) << "order " << order;
  }
}

TEST(SceneEvents, OrderTwelveRisesBarByBar) {
  double previous = -200;
  for (int bar = 0; bar < 4; ++bar) {
    const double level = level_db(row_time(12, 16 * bar), row_time(12, 16 * bar + 15));
    EXPECT_GT(level, previous + 0.5) << "bar " << bar;
    previous = level;
  }
  EXPECT_GE(previous - level_db(row_time(12, 0), row_time(12, 15)), 3.0);
}

}  // namespace
}  // namespace make_music_test
