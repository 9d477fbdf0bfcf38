// The baseline every effect benchmark is read against: one plain copy of a whole 64000-byte frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/platform.h"

namespace {

void BM_FrameCopy(benchmark::State& state) {
  demo3::Frame source{};
  source.fill(7);
  demo3::Frame target{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(source.data());
    std::memcpy(target.data(), source.data(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * demo3::kFrameSize);
}
BENCHMARK(BM_FrameCopy);

}  // namespace
