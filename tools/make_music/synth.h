// Sound building blocks for the band's samples: seeded noise, filters, band-limited periodic tones
// that loop without a seam, pitch-swept oscillators, and the conversion to 16-bit data.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace make_music {

inline constexpr double kSampleRate = 44100.0;
inline constexpr double kMiddleC = 261.6255653005986;  // the pitch of note 60
inline constexpr double kTwoPi = 6.283185307179586;

using Signal = std::vector<double>;

// xorshift32: the same numbers on every machine, unlike the standard distributions.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double next();  // uniform in [-1, 1)

 private:
  std::uint32_t state_;
};

// Second-order filter after the well-known "audio EQ cookbook" formulas.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q, double rate = kSampleRate);
  static Biquad highpass(double hz, double q, double rate = kSampleRate);
  double process(double x);

 private:
  static Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One sine partial of a looped tone: a whole number of cycles per loop, so the loop is seamless.
struct Partial {
  int cycles_per_loop;
  double amplitude;
  double phase = 0;
};

Signal additive(const std::vector<Partial>& partials, std::size_t length);

// The harmonic amplitudes of a sawtooth (all) or square (odd) wave on a fundamental of `cycles` per
// loop, softened above `corner_hz` and cut before `limit_hz` so that playing the sample higher
// does not alias.
enum class Wave { saw, square };
std::vector<Partial> harmonics(Wave wave, int cycles, std::size_t loop_length, double corner_hz,
                               double limit_hz, double amplitude, double phase_seed);

// A sine whose pitch glides as `hz(t)` gives, t in seconds.
Signal swept_sine(double seconds, const std::function<double(double)>& hz, double rate = kSampleRate);

Signal karplus_strong(int delay, double seconds, double decay, std::uint32_t seed);

// Multiplies in place by exp(-t / tau) after an attack of `attack` seconds.
void decay_envelope(Signal& s, double attack, double tau, double rate = kSampleRate);
void fade_tail(Signal& s, double seconds, double rate = kSampleRate);
void add_into(Signal& into, const Signal& s, double gain);

// Scales the loudest point to `peak` (of full scale) and rounds to 16 bits.
std::vector<std::int16_t> to_pcm(const Signal& s, double peak);

// The sample rate at which a tone of `hz`, recorded at `rate`, sounds as note 60.
std::uint32_t c5_speed_for(double hz, double rate = kSampleRate);

}  // namespace make_music
