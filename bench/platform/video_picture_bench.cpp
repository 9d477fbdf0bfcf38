// The capture video's picture from one 320x200 frame at each size, read against BM_FrameCopy: the
// picture's thread spends this on every changed retrace before x264 sees the picture. At the screen's
// size a picture where a few pixels moved since the one before, as in the starfield, converts only
// those: BM_VideoPictureChanges against BM_VideoPicture/320x200.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
}

#include "platform/offline/screen_scaler.h"

namespace {

void BM_VideoPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto format = state.range(2) != 0 ? demo3::PictureFormat::bgr0 : demo3::PictureFormat::yuv420;
  demo3::ScreenScaler scaler(width, height, format);
  demo3::Picture picture = scaler.new_picture();
  demo3::Frame frame{};
  for (int i = 0; i < demo3::kFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 251);
  demo3::Palette palette{};
  for (int i = 0; i < demo3::kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>(i * 5 % 64);
  for (auto _ : state) {
    scaler.convert(frame, palette, *picture);
    benchmark::DoNotOptimize(picture->data[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VideoPicture)
    ->ArgNames({"width", "height", "rgb"})
    ->Args({320, 200, 0})
    ->Args({1280, 960, 0})
    ->Args({1440, 1080, 0})
    ->Args({1600, 1200, 0})
    ->Args({320, 200, 1});

void BM_VideoPictureChanges(benchmark::State& state) {
  demo3::ScreenScaler scaler(demo3::kScreenWidth, demo3::kScreenHeight, demo3::PictureFormat::yuv420);
  demo3::Frame before{};
  for (int i = 0; i < demo3::kFrameSize; ++i) before[i] = static_cast<std::uint8_t>(i * 7 % 251);
  demo3::Palette palette{};
  for (int i = 0; i < demo3::kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>(i * 5 % 64);
  // 150 pixels moved, spread over the screen as stars are.
  demo3::Frame frame = before;
  for (int i = 0; i < 150; ++i) frame[(i * 40009) % demo3::kFrameSize] ^= 0x55;
  demo3::Picture before_picture = scaler.new_picture();
  scaler.convert(before, palette, *before_picture);
  demo3::Picture picture = scaler.new_picture();
  for (auto _ : state) {
    scaler.convert_changes(frame, palette, before, palette, *before_picture, *picture);
    benchmark::DoNotOptimize(picture->data[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VideoPictureChanges);

}  // namespace
