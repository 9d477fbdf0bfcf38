// The synthesized band: loops that join without a click, samples at full level without
// clipping, and pitched samples that sound the note their playback rate claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "band.h"
#include "synth.h"

namespace make_music {
namespace {

const std::vector<BandMember>& band() {
  static const std::vector<BandMember> members = make_band();
  return members;
}

const BandMember& member(const std::string& name) {
  return *std::find_if(band().begin(), band().end(), [&name](const BandMember& m) { return m.name == name; });
}

TEST(Band, HasEveryInstrumentTheScoreNames) {
  for (const char* name : {"kick", "snare", "hat_closed", "hat_open", "crash", "riser", "tom", "bass", "pad",
                           "lead", "stab", "pluck", "epiano", "drop", "impact"})
    EXPECT_NE(
        std::find_if(band().begin(), band().end(), [name](const BandMember& m) { return m.name == name; }),
        band().end())
        << name;
}

TEST(Band, EverySampleIsNormalisedBelowFullScale) {
  for (const BandMember& m : band()) {
    const auto [low, high] = std::minmax_element(m.sample.pcm.begin(), m.sample.pcm.end());
    const int peak = std::max(std::abs(int{*low}), std::abs(int{*high}));
    EXPECT_GT(peak, 0.85 * 32767) << m.name;
    EXPECT_LT(peak, 0.9 * 32767) << m.name;
  }
}

TEST(Band, LoopsJoinNoHarderThanTheirOwnSteepestStep) {
  int looped = 0;
  for (const BandMember& m : band()) {
    if (!m.sample.loop) continue;
    ++looped;
    const std::vector<std::int16_t>& pcm = m.sample.pcm;
    int steepest = 0;
    for (std::size_t i = m.sample.loop_begin + 1; i < m.sample.loop_end; ++i)
      steepest = std::max(steepest, std::abs(pcm[i] - pcm[i - 1]));
    const int seam = std::abs(pcm[m.sample.loop_begin] - pcm[m.sample.loop_end - 1]);
    EXPECT_LE(seam, steepest) << m.name;
  }
  EXPECT_EQ(looped, 4) << "bass, pad, lead and stab sustain";
}

// The sine sub under the sawtooth: the low end a small speaker still gives comes from the fundamental.
TEST(Band, TheBassLoopHoldsMostOfItsPowerInItsFundamental) {
  const Sample& bass = member("bass").sample;
  const std::size_t length = bass.loop_end - bass.loop_begin;  // one cycle
  double total = 0, re = 0, im = 0;
  for (std::size_t n = 0; n < length; ++n) {
    const double v = bass.pcm[bass.loop_begin + n];
    total += v * v;
    re += v * std::cos(kTwoPi * static_cast<double>(n) / static_cast<double>(length));
    im += v * std::sin(kTwoPi * static_cast<double>(n) / static_cast<double>(length));
  }
  const double fundamental = 2 * (re * re + im * im) / static_cast<double>(length);  // Parseval
  EXPECT_GT(fundamental / total, 0.8);
}

// The lag, from `low` to `high` samples, at which the sample best matches itself shifted.
std::size_t best_period(const std::vector<std::int16_t>& pcm, std::size_t low, std::size_t high) {
  constexpr std::size_t kStart = 2000, kWindow = 4096;
  std::size_t best = low;
  double best_score = -1e300;
  for (std::size_t lag = low; lag <= high; ++lag) {
    double score = 0;
    for (std::size_t i = kStart; i < kStart + kWindow; ++i)
      score += static_cast<double>(pcm[i % pcm.size()]) * pcm[(i + lag) % pcm.size()];
    if (score > best_score) {
      best_score = score;
      best = lag;
    }
  }
  return best;
}

class PitchedSampleTest : public ::testing::TestWithParam<const char*> {};

// Note 60 plays a sample at its c5_speed, so one cycle of middle C spans c5_speed / 261.63 samples.
TEST_P(PitchedSampleTest, RepeatsEveryCycleOfTheNoteItIsTunedTo) {
  const BandMember& m = member(GetParam());
  const double expected = m.sample.c5_speed / kMiddleC;
  const std::size_t found = best_period(m.sample.pcm, static_cast<std::size_t>(0.6 * expected),
                                        static_cast<std::size_t>(1.4 * expected));
  EXPECT_NEAR(static_cast<double>(found), expected, 0.01 * expected + 1);
}

INSTANTIATE_TEST_SUITE_P(Pitched, PitchedSampleTest,
                         ::testing::Values("bass", "pad", "lead", "stab", "pluck", "epiano"));

}  // namespace
}  // namespace make_music
