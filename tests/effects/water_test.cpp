// The water's arithmetic: one drop spreading over two steps, the damping's rounding, the shading
// clamp and the border, and the random drop's order of draws.
#include "effects/water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "demo/random.h"

namespace demo3 {
namespace {

constexpr int kW = kScreenWidth;

std::size_t cell(int x, int y) { return static_cast<std::size_t>(y) * kW + x; }

class WaterTest : public ::testing::Test {
 protected:
  std::unique_ptr<Water> water = std::make_unique<Water>();
  auto& current() { return water->ripples[water->cur_ripple_buffer]; }
  auto& previous() { return water->ripples[1 - water->cur_ripple_buffer]; }
  void step() {
    water_process(*water);
    switch_cur_ripple_buffer(*water);
  }
};

TEST_F(WaterTest, SingleDropSpreadsOverTwoSteps) {
  generate_a_drop(*water, 160, 100, 4000);
  step();
  EXPECT_EQ(current()[cell(160, 100)], 0);
  for (auto [x, y] : {std::pair{159, 100}, {161, 100}, {160, 99}, {160, 101}}) {
    EXPECT_EQ(current()[cell(x, y)], 1875) << x << "," << y;
  }

  Frame texture;
  texture.fill(100);
  Frame frame{};
  water_render(*water, texture, frame);
  EXPECT_EQ(frame[cell(160, 98)], 30);
  EXPECT_EQ(frame[cell(158, 100)], 30);
  EXPECT_EQ(frame[cell(160, 102)], 230);
  EXPECT_EQ(frame[cell(162, 100)], 230);

  step();
  EXPECT_EQ(current()[cell(160, 100)], -234);
  for (auto [x, y] : {std::pair{159, 99}, {161, 99}, {159, 101}, {161, 101}}) {
    EXPECT_EQ(current()[cell(x, y)], 1758) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{158, 100}, {162, 100}, {160, 98}, {160, 102}}) {
    EXPECT_EQ(current()[cell(x, y)], 879) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{159, 100}, {161, 100}, {160, 99}, {160, 101}}) {
    EXPECT_EQ(current()[cell(x, y)], 0) << x << "," << y;
  }
}

TEST_F(WaterTest, DampingRoundsTowardMinusInfinity) {
  // With still neighbours the raw new height is minus the cell's height of the step before.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, 0},  {1, 1},     {15, 15},   {16, 15},
                                                         {17, 16}, {-16, -15}, {-17, -15}, {-250, -234}};
  for (auto [raw, damped] : cases) {
    previous()[cell(50, 50)] = -raw;
    water_process(*water);
    EXPECT_EQ(previous()[cell(50, 50)], damped) << "raw " << raw;
  }
}

TEST_F(WaterTest, ShadingClampsOverflowTo230AndUnderflowTo30) {
  struct Case {
    int texture;
    std::int32_t upper_height;  // the heights above and to the left of the pixel add to its index
    std::int32_t left_height;
    int shown;
  };
  const Case cases[] = {
      {254, 1, 0, 230},     {254, 0, 0, 254},        {255, 0, 0, 230},
      {0, 0, 0, 0},         {0, -1, 0, 30},          {40, -40, 0, 0},
      {0, 0, 7, 7},         {0, 40000, -39900, 100}, {200, 32700, 0, 230},
      {255, -40000, 0, 30}, {0, 2000000000, 0, 230}, {255, -2000000000, 0, 30},
  };
  // Columns in the middle of a row and near its end, where rows may be shaded in different ways.
  for (int x : {20, 300, 316}) {
    for (const Case& c : cases) {
      water = std::make_unique<Water>();
      Frame texture{};
      texture[cell(x, 20)] = static_cast<std::uint8_t>(c.texture);
      current()[cell(x, 19)] = c.upper_height;
      current()[cell(x - 1, 20)] = c.left_height;
      Frame frame{};
      water_render(*water, texture, frame);
      EXPECT_EQ(frame[cell(x, 20)], c.shown)
          << "column " << x << ": " << c.texture << " + " << c.upper_height << " + " << c.left_height;
    }
  }
}

TEST_F(WaterTest, StillWaterShowsThePictureInsideABlankedBorder) {
  Frame texture;
  for (std::size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<std::uint8_t>(i * 3 + 1);
  Frame frame;
  frame.fill(9);

  water_render(*water, texture, frame);
  EXPECT_EQ(frame[cell(0, 0)], 9);
  EXPECT_EQ(frame[cell(319, 150)], 9);
  mustaa_reunat(frame);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool border = x == 0 || y == 0 || x == kW - 1 || y == kScreenHeight - 1;
      const int picture = texture[cell(x, y)] == 255 ? 230 : texture[cell(x, y)];
      wrong += frame[cell(x, y)] != (border ? 0 : picture);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The first seed from `from` on whose first rand() value does (or does not) let a drop fall.
unsigned seed_where_drop_falls(bool falls, unsigned from = 1) {
  for (unsigned seed = from;; ++seed) {
    Random random(seed);
    if ((random.next() % 250 <= 99) == falls) return seed;
  }
}

TEST_F(WaterTest, RandomDropDrawsChanceThenPlaceThenTwentyFiveCells) {
  const unsigned seed = seed_where_drop_falls(true);
  Random random(seed);
  Random draws(seed);
  current().fill(-7);  // every cell the drop sets is replaced, corners too

  generate_a_random_drop(*water, random);
  draws.next();
  const int x = draws.next() % 300 + 10;
  const int y = draws.next() % 177 + 10;
  const int weights[5][5] = {
      {0, 1, 1, 1, 0}, {1, 2, 2, 2, 1}, {1, 2, 3, 2, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0}};
  for (int dy = 0; dy < 5; ++dy) {
    for (int dx = 0; dx < 5; ++dx) {
      EXPECT_EQ(current()[cell(x + dx, y + dy)], draws.next() % 1000 * weights[dy][dx]) << dx << "," << dy;
    }
  }
  EXPECT_EQ(random.next(), draws.next());
  int changed = 0;
  for (std::int32_t h : current()) changed += h != -7;
  EXPECT_EQ(changed, 25);
  EXPECT_TRUE(std::all_of(previous().begin(), previous().end(), [](std::int32_t h) { return h == 0; }));
}

TEST_F(WaterTest, RandomDropThatDoesNotFallDrawsOnce) {
  const unsigned seed = seed_where_drop_falls(false);
  Random random(seed);
  Random draws(seed);
  generate_a_random_drop(*water, random);
  draws.next();
  EXPECT_EQ(random.next(), draws.next());
  EXPECT_TRUE(std::all_of(current().begin(), current().end(), [](std::int32_t h) { return h == 0; }));
}

}  // namespace
}  // namespace demo3
