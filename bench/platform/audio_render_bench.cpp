// The music's cost: the show's module rendered at the default settings (48 kHz stereo, 8-tap sinc),
// reported as a multiple of real time in the `realtime` counter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/common/directory_files.h"
#include "platform/common/music_stream.h"

namespace {

void BM_AudioRender(benchmark::State& state) {
  std::string error;
  auto bytes = demo3::read_whole_file(std::filesystem::path(DEMO3_RUN_DIR) / "compomu6.it", error);
  if (!bytes) {
    state.SkipWithError("no compomu6.it in the run directory (build the music first)");
    return;
  }
  demo3::PlayerSettings settings;
  auto player = demo3::load_module_with_openmpt(*bytes, settings, error);
  if (!player) {
    state.SkipWithError(error.c_str());
    return;
  }
  demo3::MusicStream stream(std::move(player), settings.channels);
  // One device buffer of the window's audio output.
  constexpr std::size_t kFrames = 1024;
  std::vector<std::int16_t> buffer(kFrames * static_cast<std::size_t>(settings.channels));
  for (auto _ : state) {
    stream.render(buffer.data(), kFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  double seconds = static_cast<double>(state.iterations() * kFrames) / settings.sample_rate;
  state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioRender);

}  // namespace
