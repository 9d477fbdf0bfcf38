// The water scene of positions 3 to 11 through the recording platform: the palette upload, the path
// drop and path_phase per position, the top-left pixel and border, and the own poll of 8 and 9.
#include "effects/water_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo3.h"
#include "demo/random.h"
#include "effects/water.h"
#include "effects/wave_tables.h"
#include "support/fake_platform.h"

namespace demo3 {
namespace {

// Tests seed a second generator with this value to replay the draws the scene makes.
constexpr unsigned kSeed = 4242;

class WaterScene : public ::testing::Test {
 protected:
  void SetUp() override {
    build_wave_tables(show.waves);
    show.random.seed(kSeed);
    for (std::size_t i = 0; i < show.ripple_texture.size(); ++i) {
      // The texture runs from 20 to 219 and holds no 0, so a black border in a presented frame
      // comes from the blanking and not from the picture.
      show.ripple_texture[i] = static_cast<std::uint8_t>(i % 200 + 20);
    }
    for (std::size_t i = 0; i < show.ripple_texture_pal.size(); ++i) {
      show.ripple_texture_pal[i] = static_cast<std::uint8_t>(i % 64);
    }
    fake.keep_frames = true;
  }

  LoopEntry pass(std::uint32_t position, std::uint32_t row = 0) {
    return water_scene(demo->stage, show, PlayStatus{position, 0, row, 0, 0});
  }

  std::vector<std::string> events_starting(const std::string& prefix) const {
    std::vector<std::string> found;
    // A match is accepted at index 0 alone, so the prefix has to open the event and not merely
    // occur in it.
    std::copy_if(fake.events.begin(), fake.events.end(), std::back_inserter(found),
                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    return found;
  }

  testing::FakePlatform fake;
  std::unique_ptr<Demo> demo = fake.make_demo();
  Show& show = demo->show;
};

TEST_F(WaterScene, UploadsThePicturePaletteOnceAtTheFirstFrameOfPositionThreeOrFour) {
  pass(5);
  EXPECT_TRUE(events_starting("setpal").empty());

  pass(3);
  pass(3);
  pass(4);
  const std::string upload = "setpal " + testing::crc_hex(show.ripple_texture_pal.data(), kPaletteSize);
  EXPECT_EQ(events_starting("setpal"), std::vector<std::string>{upload});
  EXPECT_EQ(fake.events[1], upload);  // before the frame it belongs to, after the position-5 frame
  EXPECT_EQ(show.water_palette_set, 1);
  EXPECT_EQ(fake.presents, 4);
}

TEST_F(WaterScene, PathDropAndPhaseFollowThePositionTable) {
  struct Case {
    std::uint32_t position;
    std::uint8_t phase;
    std::uint32_t row;
    int x_index;
    int y_index;
    bool figure_eight;  // Y from wave_sin30 rather than wave_sin66
    std::uint8_t phase_after;
  };
  // Position 5 drops at the phase and then adds 2, while 6 adds 5 first, so 254 wraps to 3.
  // Position 8 goes back by 3 and reads X two entries behind Y: phase 2 gives 255 and 253.
  // Position 11 first adds a quarter of the row: 10 + 20 / 4 = 15, and 250 + 63 / 4 = 265 wraps to
  // 9.
  const Case cases[] = {
      {5, 10, 0, 10, 10, false, 12}, {6, 10, 0, 15, 15, false, 15},   {6, 254, 0, 3, 3, false, 3},
      {7, 10, 0, 10, 10, false, 11}, {8, 10, 0, 5, 7, false, 7},      {8, 2, 0, 253, 255, false, 255},
      {9, 10, 0, 10, 10, true, 11},  {10, 255, 0, 255, 255, true, 1}, {11, 10, 20, 15, 15, true, 16},
      {11, 250, 63, 9, 9, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    show.path_phase = c.phase;
    // Positions 8 and 9 take a status from their own poll. Row 0 there keeps the random drop away,
    // which starts at row 33.
    fake.statuses = {PlayStatus{c.position, 0, c.row, 0, 0}};
    pass(c.position, c.row);
    const auto& y_table = c.figure_eight ? show.waves.wave_sin30 : show.waves.wave_sin66;
    const int x = 160 + show.waves.wave_cos120[c.x_index];
    const int y = 100 + y_table[c.y_index];
    const auto& heights = show.water.ripples[show.water.cur_ripple_buffer];
    // The full 4000 is still in the current buffer because the drop lands after the water has been
    // stepped and the buffers switched; a step would have spread it to its neighbours.
    EXPECT_EQ(heights[static_cast<std::size_t>(y) * kScreenWidth + x], 4000);
    EXPECT_EQ(show.path_phase, c.phase_after);
  }
}

TEST_F(WaterScene, RandomDropsAtThreeAndFourLeavePhaseAndTopLeftAlone) {
  show.path_phase = 77;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pass(i % 2 == 0 ? 3 : 4), LoopEntry::poll);
  EXPECT_EQ(show.path_phase, 77);
  EXPECT_EQ(show.doublebuffer[0], 0);
  Random untouched(kSeed);
  // A generator with the same seed and no draws gives a different next value, so the scene did
  // draw for its drops.
  EXPECT_NE(show.random.next(), untouched.next());
}

TEST_F(WaterScene, TopLeftPixelShowsAtFiveAndSixOnlyAndTheBorderStaysBlack) {
  Random draws(kSeed);
  const auto top_left = [&] {
    // The low byte of one draw modulo 255 gives 0 to 254; a byte of 255 becomes 0.
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(draws.next()) % 255);
  };

  EXPECT_EQ(pass(5), LoopEntry::poll);
  const std::uint8_t first = top_left();
  pass(6);
  const std::uint8_t second = top_left();
  pass(6);
  // The third value is not compared, but it must be drawn to keep this generator level with the
  // scene's.
  top_left();
  pass(7);
  // Stored after position 7 too, but the next frame's blanked border clears it.
  EXPECT_EQ(show.doublebuffer[0], top_left());

  ASSERT_EQ(fake.presented.size(), 4U);
  // Each frame at 5 and 6 shows the pixel stored after the frame before; the first finds none.
  const std::uint8_t shown[] = {0, first, second, 0};
  for (std::size_t f = 0; f < 4; ++f) {
    const Frame& frame = fake.presented[f];
    EXPECT_EQ(frame[0], shown[f]) << "frame " << f;
    int lit_border = 0;
    // Both loops start at 1, which leaves out just the top-left pixel checked above. The
    // bottom-left corner is covered by the loop over y.
    for (int x = 1; x < kScreenWidth; ++x) lit_border += frame[x] != 0 || frame[199 * kScreenWidth + x] != 0;
    for (int y = 1; y < kScreenHeight; ++y)
      lit_border += frame[y * kScreenWidth] != 0 || frame[y * kScreenWidth + 319] != 0;
    EXPECT_EQ(lit_border, 0) << "frame " << f;
  }
}

TEST_F(WaterScene, EightAndNinePollThemselvesAndDropOnlyFromRow33) {
  struct Case {
    std::uint32_t position;
    std::uint32_t polled_position;
    std::uint32_t polled_row;
    int draws;  // the top-left pixel, then the drop's chance, place and cells when it falls
  };
  // With this seed the draw after the top-left pixel lets a drop fall.
  unsigned seed = 1;
  for (;; ++seed) {
    Random probe(seed);
    // Skips the draw for the top-left pixel, which comes before the drop's chance.
    probe.next();
    if (probe.next() % 250 <= 99) break;
  }
  // A drop costs 1 + 1 + 2 + 25 = 29 draws: the top-left pixel, the chance, the place and the
  // cells.
  const Case cases[] = {{8, 8, 32, 1}, {8, 8, 33, 29}, {9, 10, 40, 29}, {9, 9, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position * 100 + c.polled_row);
    show.random.seed(seed);
    fake.statuses = {PlayStatus{c.polled_position, 4, c.polled_row, 0, 0}};
    fake.events.clear();

    // Row 60 is passed in, yet the cases polled at rows 32 and 0 get no drop, so the polled row
    // decides. The return value is key_test, not poll, as the scene has already polled.
    EXPECT_EQ(pass(c.position, 60), LoopEntry::key_test);
    EXPECT_EQ(events_starting("poll").size(), 1U);
    EXPECT_EQ(fake.events.back(),
              "poll " + std::to_string(c.polled_position) + " 4 " + std::to_string(c.polled_row));
    EXPECT_EQ(demo->music.status().position, c.polled_position);
    EXPECT_EQ(demo->music.status().row, c.polled_row);
    Random draws(seed);
    for (int i = 0; i < c.draws; ++i) draws.next();
    // Equal next values show that the scene made exactly the expected number of draws.
    EXPECT_EQ(show.random.next(), draws.next());
  }
}

TEST_F(WaterScene, RimOfThePoolStaysStillThroughAllPositions) {
  for (int i = 0; i < 300; ++i) {
    // The status is set again for each pass, with a row past 33 so that the random drop of 8 and 9
    // can fall too.
    fake.statuses = {PlayStatus{8, 0, 40, 0, 0}};
    pass(static_cast<std::uint32_t>(3 + i % 9), 63);
  }
  int moved = 0;
  // Both buffers are checked because they swap roles with each step of the water.
  for (const auto& heights : show.water.ripples) {
    for (int x = 0; x < kScreenWidth; ++x) moved += heights[x] != 0 || heights[199 * kScreenWidth + x] != 0;
    for (int y = 0; y < kScreenHeight; ++y)
      moved += heights[y * kScreenWidth] != 0 || heights[y * kScreenWidth + 319] != 0;
  }
  EXPECT_EQ(moved, 0);
}

}  // namespace
}  // namespace demo3
