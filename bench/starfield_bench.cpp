// The cost of one starfield frame of positions 14 and 15: 500 stars erased, moved and drawn over a
// picture shaped like the earth, a disc on a black sky.
#include <benchmark/benchmark.h>

#include "demo/random.h"
#include "effects/starfield.h"

namespace {

demo3::Frame earth_like_picture() {
  demo3::Frame picture{};
  for (int y = 0; y < demo3::kScreenHeight; ++y) {
    for (int x = 0; x < demo3::kScreenWidth; ++x) {
      int dx = x - 160;
      int dy = y - 100;
      if (dx * dx + dy * dy < 80 * 80)
        picture[y * demo3::kScreenWidth + x] = static_cast<std::uint8_t>(16 + (x + y) % 200);
    }
  }
  return picture;
}

void BM_StarPassOverEarth(benchmark::State& state) {
  const demo3::Frame earth = earth_like_picture();
  demo3::Frame frame = earth;
  demo3::Random random(1);
  demo3::Stars stars{};
  demo3::place_stars(stars, random);
  const demo3::StarPass pass{.background = &earth, .step = 1, .draw_over_anything = false};
  for (auto _ : state) {
    demo3::star_pass(stars, random, frame, pass);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * demo3::kStarCount);
}
BENCHMARK(BM_StarPassOverEarth);

}  // namespace
