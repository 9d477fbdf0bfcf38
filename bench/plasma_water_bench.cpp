// The cost of one frame of the first two scenes: a plasma frame with its title bitmap added over it,
// and one water step with shading and the blanked border.
#include <benchmark/benchmark.h>

#include <memory>

#include "demo/random.h"
#include "effects/plasma.h"
#include "effects/water.h"
#include "image/bitmaps.h"

namespace {

// Shaped like the largest title: 208 x 51, runs of letter strokes between transparent gaps.
demo3::Bitmap title_bitmap() {
  demo3::Bitmap bitmap;
  bitmap.x = 50;
  bitmap.y = 100;
  bitmap.width = 208;
  bitmap.height = 51;
  bitmap.pixels.resize(208 * 51);
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    bitmap.pixels[i] = static_cast<std::uint8_t>(i / 7 % 3 == 0 ? 0 : i);
  }
  return bitmap;
}

void BM_PlasmaFrameWithTitle(benchmark::State& state) {
  demo3::Plasma plasma;
  demo3::init_plasma(plasma);
  demo3::Bitmap title = title_bitmap();
  demo3::Frame frame{};
  for (auto _ : state) {
    demo3::make_plasma(plasma, frame);
    demo3::bdraw_special(title, frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlasmaFrameWithTitle);

void BM_WaterStepWithShading(benchmark::State& state) {
  auto water = std::make_unique<demo3::Water>();
  demo3::Frame texture{};
  for (std::size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<std::uint8_t>(i * 7 % 251);
  demo3::Random random(1);
  // A surface already in motion, so the clamps of the shading are exercised.
  for (int i = 0; i < 200; ++i) {
    demo3::generate_a_drop(*water, 40 + i, 34 + i % 130, 4000);
    demo3::generate_a_random_drop(*water, random);
    demo3::water_process(*water);
    demo3::switch_cur_ripple_buffer(*water);
  }
  demo3::Frame frame{};
  for (auto _ : state) {
    demo3::water_process(*water);
    demo3::switch_cur_ripple_buffer(*water);
    demo3::water_render(*water, texture, frame);
    demo3::mustaa_reunat(frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WaterStepWithShading);

}  // namespace
