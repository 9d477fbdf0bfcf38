// The software path's cost of one window picture: palette expansion and scaling of a changing frame
// to 1280x960 and to full HD, read against the 64000-byte frame copy (BM_FrameCopy) in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/realtime/picture_scaler.h"

namespace {

void BM_PresentScale(benchmark::State& state) {
  demo3::Size size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  demo3::Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7 % 64);
  demo3::Frame frame{};
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 31 / 7);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  demo3::PictureScaler scaler;
  scaler.draw(frame, palette, pixels.data(), size, size.width * 4, false);
  for (auto _ : state) {
    // Every row changes, as in the plasma and the water: the worst case of a kept window.
    frame[0] = static_cast<std::uint8_t>(frame[0] + 1);
    for (int row = 0; row < demo3::kScreenHeight; ++row) ++frame[static_cast<std::size_t>(row) * 320 + 5];
    benchmark::DoNotOptimize(scaler.draw(frame, palette, pixels.data(), size, size.width * 4, true));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentScale)->Args({1280, 960})->Args({1920, 1080});

}  // namespace
