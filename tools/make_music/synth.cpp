// Implementation of the sound building blocks.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace make_music {

// Makes and shapes sounds as buffers of doubles, which have no fixed level until to_pcm scales
// them to 16 bits. Sources are xorshift noise in [-1, 1), sums of sines, a swept sine and a
// plucked string; filters, envelopes and add_into then work on the samples. Noise and Biquad keep
// state between calls, so results depend on call order. The noise state must not be zero, as the
// shifts would keep it there.
double Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

namespace {

struct Cookbook {
  double cos_w, alpha;
};

// `w` is the angle the corner frequency turns through per sample. Below half the sample rate its
// sine is positive, which keeps alpha positive for a positive q.
Cookbook cookbook(double hz, double q, double rate) {
  const double w = kTwoPi * hz / rate;
  return {std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

// Dividing by a0 up front lets process do without a division on each sample.
Biquad Biquad::normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0_ = b0 / a0;
  f.b1_ = b1 / a0;
  f.b2_ = b2 / a0;
  f.a1_ = a1 / a0;
  f.a2_ = a2 / a0;
  return f;
}

// The gain for a constant input is 1: both coefficient sums come to 2 - 2c.
Biquad Biquad::lowpass(double hz, double q, double rate) {
  const auto [c, alpha] = cookbook(hz, q, rate);
  return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The b coefficients add up to zero, so a constant offset is removed, while the gain at half the
// sample rate is 1.
Biquad Biquad::highpass(double hz, double q, double rate) {
  const auto [c, alpha] = cookbook(hz, q, rate);
  return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value must be shifted first, or it would be lost. The history carries over, so each
  // signal needs its own filter.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

Signal additive(const std::vector<Partial>& partials, std::size_t length) {
  Signal out(length, 0.0);
  for (const Partial& p : partials) {
    // A whole number of cycles per buffer makes the end meet the start, so the result loops
    // without a click.
    const double step = kTwoPi * p.cycles_per_loop / static_cast<double>(length);
    for (std::size_t n = 0; n < length; ++n)
      out[n] += p.amplitude * std::sin(step * static_cast<double>(n) + p.phase);
  }
  return out;
}

std::vector<Partial> harmonics(Wave wave, int cycles, std::size_t loop_length, double corner_hz,
                               double limit_hz, double amplitude, double phase_seed) {
  const double fundamental_hz = cycles * kSampleRate / static_cast<double>(loop_length);
  // Counts the harmonics strictly below the limit: with a fundamental of 440 and a limit of 2200,
  // ceil(5) - 1 = 4, leaving out the fifth at exactly 2200.
  const int count = static_cast<int>(std::ceil(limit_hz / fundamental_hz)) - 1;
  std::vector<Partial> out;
  for (int k = 1; k <= count; ++k) {
    if (wave == Wave::square && k % 2 == 0) continue;
    const double ratio = k * fundamental_hz / corner_hz;
    // The 1/k fall of a sawtooth, darkened further above the corner, where the gain is halved.
    const double gain = amplitude / k / (1 + ratio * ratio);
    // Phases spread quadratically (after Schroeder): the same sound, with far lower peaks than
    // the aligned phases of a true sawtooth, which leaves headroom in the mix.
    const double phase = phase_seed + kTwoPi / 2 * k * (k - 1) / count;
    out.push_back({k * cycles, gain, phase});
  }
  return out;
}

Signal swept_sine(double seconds, const std::function<double(double)>& hz, double rate) {
  Signal out(static_cast<std::size_t>(seconds * rate));
  double phase = 0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    out[n] = std::sin(phase);
    // Adding up the phase keeps the wave continuous while the frequency changes.
    phase += kTwoPi * hz(static_cast<double>(n) / rate) / rate;
  }
  return out;
}

Signal karplus_strong(int delay, double seconds, double decay, std::uint32_t seed) {
  Noise noise(seed);
  Signal line(static_cast<std::size_t>(delay));
  double smooth = 0;
  for (double& v : line) {
    smooth = 0.5 * smooth + 0.5 * noise.next();  // a softer pluck than raw noise
    v = smooth;
  }
  Signal out(static_cast<std::size_t>(seconds * kSampleRate));
  std::size_t at = 0;
  for (double& v : out) {
    const std::size_t next = (at + 1) % line.size();
    v = line[at];
    // Each pass averages a sample with its neighbour, so high harmonics die away first. The
    // average also shortens the period by half a sample: a delay of 100 sounds with a period of
    // 99.5.
    line[at] = decay * 0.5 * (line[at] + line[next]);
    at = next;
  }
  return out;
}

void decay_envelope(Signal& s, double attack, double tau, double rate) {
  for (std::size_t n = 0; n < s.size(); ++n) {
    const double t = static_cast<double>(n) / rate;
    // A zero attack starts at full level and avoids dividing by zero. After `tau` seconds the
    // exponential has fallen to about 0.37.
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    s[n] *= rise * std::exp(-t / tau);
  }
}

void fade_tail(Signal& s, double seconds, double rate) {
  const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
  // Counts back from the end, so the last sample becomes exactly zero; with n = 4 the tail is
  // scaled by 0.75, 0.5, 0.25, 0.
  for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

void add_into(Signal& into, const Signal& s, double gain) {
  if (into.size() < s.size()) into.resize(s.size(), 0.0);
  for (std::size_t n = 0; n < s.size(); ++n) into[n] += gain * s[n];
}

std::vector<std::int16_t> to_pcm(const Signal& s, double peak) {
  // The tiny floor keeps a silent signal from dividing by zero; it comes out as zeros.
  double loudest = 1e-12;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  // The loudest sample lands on `peak` of full scale, so `peak` must not exceed 1 if the values
  // are to fit 16 bits.
  const double scale = peak * 32767.0 / loudest;
  std::vector<std::int16_t> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(),
                 [scale](double v) { return static_cast<std::int16_t>(std::lround(v * scale)); });
  return out;
}

std::uint32_t c5_speed_for(double hz, double rate) {
  // The rate at which a sample recorded at `hz` sounds as middle C: one an octave above it gets
  // half its rate.
  return static_cast<std::uint32_t>(std::lround(rate * kMiddleC / hz));
}

}  // namespace make_music
