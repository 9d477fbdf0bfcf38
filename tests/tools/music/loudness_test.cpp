// The song's level as a listener's player meets it: rendered by libopenmpt to a 48 kHz 16-bit
// WAV and measured by ffmpeg's EBU R128 meter, with nothing clipped on the way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "generated_module.h"
#include "support/command_on_path.h"

namespace make_music_test {
namespace {

std::string run(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output;
}

// The value after the last "<label>" in ffmpeg's summary, e.g. "I:         -14.9 LUFS".
double last_value(const std::string& text, const std::string& label) {
  const std::regex pattern(label + R"(\s+(-?[0-9.]+|-inf))");
  double value = NAN;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    value = (*it)[1] == "-inf" ? -INFINITY : std::stod((*it)[1]);
  return value;
}

TEST(Loudness, IntegratedLoudnessIsBetweenMinusSixteenAndMinusTwelveLufsWithTruePeakBelowMinusOne) {
  if (!demo3::testing::command_on_path("ffmpeg"))
    GTEST_SKIP() << "ffmpeg not found (scripts/install-deps.sh --test installs it)";
  const std::filesystem::path wav =
      std::filesystem::temp_directory_path() / ("compomu6-" + std::to_string(getpid()) + ".wav");
  write_wav(wav.string());
  const std::string report = run("ffmpeg -hide_banner -nostats -i '" + wav.string() +
                                 "' -filter_complex ebur128=peak=true -f null - 2>&1");
  std::filesystem::remove(wav);
  const double integrated = last_value(report, "I:");
  const double true_peak = last_value(report, "Peak:");
  ASSERT_FALSE(std::isnan(integrated)) << report;
  ASSERT_FALSE(std::isnan(true_peak)) << report;
  EXPECT_GE(integrated, -16.0);
  EXPECT_LE(integrated, -12.0);
  EXPECT_LT(true_peak, -1.0);
}

TEST(Loudness, NoSampleOfTheRenderReachesFullScale) {
  const std::vector<float>& song = rendered_song();
  ASSERT_FALSE(song.empty());
  const float loudest = std::abs(*std::max_element(
      song.begin(), song.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
  EXPECT_LT(loudest, 32767.0f / 32768.0f);
}

// The quietest passage still carries the tune: no section drops to near silence before the end.
TEST(Loudness, EveryOrderPositionBeforeTheCodaIsWithinTwelveDecibelsOfTheLoudest) {
  double loudest = -200;
  std::vector<double> levels;
  for (int order = 0; order < 30; ++order) {
    levels.push_back(level_db(order * kSecondsPerOrder, (order + 1) * kSecondsPerOrder));
    loudest = std::max(loudest, levels.back());
  }
  for (int order = 0; order < 30; ++order) EXPECT_GT(levels[order], loudest - 12) << "order " << order;
}

}  // namespace
}  // namespace make_music_test
