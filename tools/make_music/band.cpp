// The band's sounds. Drums are one-shot noise and swept sines; bass, pad, lead and stab are
// band-limited loops with whole cycles per loop (their detuned voices beat without a seam); the
// pluck, the electric piano and the drip ring out on their own.
#include "band.h"

#include <cmath>

#include "synth.h"

namespace make_music {
namespace {

constexpr double kPeak = 0.89;  // of full scale, for every sample

// Volume envelope: rise, fall to the sustain level and hold there until note off, then release.
Envelope held(std::uint16_t attack, std::uint16_t decay, std::int8_t sustain, std::uint16_t release) {
  Envelope e;
  e.nodes = {{0, static_cast<std::int8_t>(attack == 0 ? 64 : 0)},
             {attack, 64},
             {static_cast<std::uint16_t>(attack + decay), sustain},
             {static_cast<std::uint16_t>(attack + decay + release), 0}};
  if (attack == 0) e.nodes.erase(e.nodes.begin());
  e.sustain_node = static_cast<int>(e.nodes.size()) - 2;
  return e;
}

Sample one_shot(const std::string& name, const Signal& s, double pitch_hz, double rate = kSampleRate) {
  Sample sample;
  sample.name = name;
  sample.pcm = to_pcm(s, kPeak);
  sample.c5_speed = c5_speed_for(pitch_hz, rate);
  return sample;
}

Sample looped(const std::string& name, const Signal& s, double pitch_hz) {
  Sample sample = one_shot(name, s, pitch_hz);
  sample.loop = true;
  sample.loop_end = static_cast<std::uint32_t>(sample.pcm.size());
  return sample;
}

// Several detuned voices of one wave, each a whole number of cycles in `loop_length`.
Signal detuned_voices(Wave wave, std::size_t loop_length, int cycles, const std::vector<int>& detunes,
                      double corner_hz, double limit_hz) {
  std::vector<Partial> partials;
  double phase = 0.7;
  for (int detune : detunes) {
    const auto voice = harmonics(wave, cycles + detune, loop_length, corner_hz, limit_hz, 1.0, phase);
    partials.insert(partials.end(), voice.begin(), voice.end());
    phase += 1.9;
  }
  return additive(partials, loop_length);
}

// Six square waves at unrelated pitches: the metallic part of hats and cymbals.
Signal metal(double seconds, std::uint32_t seed) {
  static constexpr double kHz[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Signal out(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
  Noise noise(seed);
  for (double base : kHz) {
    const double hz = base * 2.3;
    const double phase = noise.next() * kTwoPi;
    for (std::size_t n = 0; n < out.size(); ++n)
      out[n] += std::sin(phase + kTwoPi * hz * static_cast<double>(n) / kSampleRate) > 0 ? 0.15 : -0.15;
  }
  return out;
}

Signal filtered_noise(double seconds, Biquad filter, std::uint32_t seed) {
  Noise noise(seed);
  Signal out(static_cast<std::size_t>(seconds * kSampleRate));
  for (double& v : out) v = filter.process(noise.next());
  return out;
}

Signal highpassed(Signal s, double hz) {
  Biquad first = Biquad::highpass(hz, 0.7), second = Biquad::highpass(hz, 0.7);
  for (double& v : s) v = second.process(first.process(v));
  return s;
}

// The body settles at 55 Hz rather than lower: the fundamental a small speaker still gives.
BandMember kick() {
  Signal s =
      swept_sine(0.5, [](double t) { return 55 + 120 * std::exp(-t / 0.03) + 60 * std::exp(-t / 0.005); });
  decay_envelope(s, 0.001, 0.2);
  Signal click = filtered_noise(0.006, Biquad::lowpass(4000, 0.7), 11);
  decay_envelope(click, 0, 0.0015);
  add_into(s, click, 0.35);
  for (double& v : s) v = std::tanh(1.6 * v);
  fade_tail(s, 0.03);
  return {"kick", one_shot("kick", s, kMiddleC), {}};
}

// A pitched body under a burst of noise, each dying away on its own, then saturated by `drive`,
// which rounds the strike that would otherwise eat the mix's headroom.
Signal body_and_noise(Signal body, double body_tau, Signal noise, double noise_tau, double noise_gain,
                      double drive) {
  decay_envelope(body, 0.001, body_tau);
  decay_envelope(noise, 0.001, noise_tau);
  add_into(body, noise, noise_gain);
  for (double& v : body) v = std::tanh(drive * v);
  return body;
}

// The hit that opens a scene: a long low boom under a burst of bright noise. It rings on under
// whatever the channel plays next.
BandMember impact() {
  Signal s =
      body_and_noise(swept_sine(1.6, [](double t) { return 50 + 140 * std::exp(-t / 0.05); }), 0.3,
                     highpassed(filtered_noise(1.6, Biquad::lowpass(12000, 0.7), 61), 1500), 0.25, 1.2, 1.4);
  fade_tail(s, 0.2);
  return {"impact", one_shot("impact", s, kMiddleC), {"impact", 1, NewNoteAction::keep, 0, 128, {}}};
}

// Its rattle stays below the cymbals' band and dies within a sixteenth or two.
BandMember snare() {
  Signal s =
      body_and_noise(swept_sine(0.32, [](double t) { return 175 + 60 * std::exp(-t / 0.02); }), 0.05,
                     highpassed(filtered_noise(0.32, Biquad::lowpass(7000, 0.7), 23), 1100), 0.07, 1.1, 1.5);
  fade_tail(s, 0.04);
  return {"snare", one_shot("snare", s, kMiddleC), {}};
}

BandMember hat(const std::string& name, double seconds, double tau, std::uint32_t seed) {
  Signal s = metal(seconds, seed);
  add_into(s, filtered_noise(seconds, Biquad::lowpass(16000, 0.7), seed + 1), 0.6);
  s = highpassed(std::move(s), 7000);
  decay_envelope(s, 0.0005, tau);
  fade_tail(s, seconds / 4);
  return {name, one_shot(name, s, kMiddleC), {}};
}

BandMember crash() {
  Signal s = metal(2.6, 41);
  add_into(s, filtered_noise(2.6, Biquad::lowpass(14000, 0.7), 43), 1.0);
  s = highpassed(std::move(s), 3500);
  decay_envelope(s, 0.002, 0.75);
  fade_tail(s, 0.4);
  return {"crash", one_shot("crash", s, kMiddleC), {}};
}

// One pattern long (7.68 s at the song's tempo): noise opening from dull to bright and a rising
// tone, both swelling, cut off by whatever plays next on its channel.
BandMember riser() {
  constexpr double kRate = 22050;
  constexpr double kSeconds = 7.68;
  Signal tone = swept_sine(
      kSeconds, [](double t) { return 110 * std::pow(2.0, 3 * t / kSeconds); }, kRate);
  Noise noise(57);
  double low = 0;
  for (std::size_t n = 0; n < tone.size(); ++n) {
    const double t = static_cast<double>(n) / kRate / kSeconds;
    const double cutoff = 300 * std::pow(30.0, t);
    low += (1 - std::exp(-kTwoPi * cutoff / kRate)) * (noise.next() - low);
    tone[n] = (0.35 * tone[n] + low) * std::pow(t, 1.6);
  }
  fade_tail(tone, 0.01, kRate);
  return {"riser", one_shot("riser", tone, kMiddleC, kRate), {}};
}

BandMember tom() {
  constexpr double kPitch = 130.8;  // C3
  Signal s = swept_sine(0.45, [](double t) { return kPitch * (1 + 0.5 * std::exp(-t / 0.04)); });
  decay_envelope(s, 0.001, 0.15);
  fade_tail(s, 0.05);
  return {"tom", one_shot("tom", s, kPitch), {}};
}

// A sawtooth over a sine sub on its fundamental, which carries the low end on its own.
BandMember bass() {
  constexpr std::size_t kLoop = 802;  // one cycle of 54.99 Hz, near A1
  Signal s = detuned_voices(Wave::saw, kLoop, 1, {0}, 500, 9000);
  add_into(s, additive({{1, 1.2, 0.7}}, kLoop), 1.0);
  Instrument instrument{"bass", 1, NewNoteAction::cut, 128, 128, held(1, 10, 52, 3)};
  return {"bass", looped("bass", s, kSampleRate / kLoop), instrument};
}

BandMember pad() {
  constexpr std::size_t kLoop = 88200;  // 2 s: voices 0.5 Hz apart
  Signal s = detuned_voices(Wave::saw, kLoop, 440, {-1, 0, 1}, 1300, 6000);
  Instrument instrument{"pad", 1, NewNoteAction::off, 48, 128, held(12, 20, 50, 30)};
  return {"pad", looped("pad", s, 220), instrument};
}

BandMember lead() {
  constexpr std::size_t kLoop = 44100;
  Signal s = detuned_voices(Wave::saw, kLoop, 440, {0, 1}, 2600, 7000);
  add_into(s, detuned_voices(Wave::square, kLoop, 440, {0}, 2000, 7000), 0.8);
  BandMember member{
      "lead", looped("lead", s, 440), {"lead", 1, NewNoteAction::off, 128, 128, held(2, 12, 56, 8)}};
  member.sample.vibrato_speed = 10;
  member.sample.vibrato_depth = 4;
  member.sample.vibrato_rate = 40;
  return member;
}

BandMember stab() {
  constexpr std::size_t kLoop = 44100;
  Signal s = detuned_voices(Wave::saw, kLoop, 440, {-2, 0, 2}, 3500, 8000);
  Envelope hit;
  hit.nodes = {{0, 64}, {3, 52}, {20, 0}};
  return {"stab", looped("stab", s, 440), {"stab", 1, NewNoteAction::fade, 128, 128, hit}};
}

BandMember pluck() {
  constexpr int kDelay = 200;  // a plucked string of 44100 / 200.5 Hz, near A3
  Signal s = karplus_strong(kDelay, 1.6, 0.996, 71);
  for (double& v : s) v = std::tanh(2.5 * v);  // rounds off the strike, which would eat the mix's headroom
  // Played up to two octaves higher, the strike's overtones would otherwise fill the cymbals' band.
  Biquad soften = Biquad::lowpass(3000, 0.7);
  for (double& v : s) v = soften.process(v);
  fade_tail(s, 0.2);
  return {"pluck",
          one_shot("pluck", s, kSampleRate / (kDelay + 0.5)),
          {"pluck", 1, NewNoteAction::fade, 24, 128, {}}};
}

// Two-operator FM at 1:1 with a falling index: bright at the strike, round as it rings.
BandMember epiano() {
  constexpr double kPitch = 440;
  Signal s(static_cast<std::size_t>(2.5 * kSampleRate));
  for (std::size_t n = 0; n < s.size(); ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    const double index = 0.3 + 2.2 * std::exp(-t / 0.25);
    const double tine = 0.12 * std::exp(-t / 0.04) * std::sin(kTwoPi * 7 * kPitch * t);
    s[n] = std::sin(kTwoPi * kPitch * t + index * std::sin(kTwoPi * kPitch * t)) + tine;
  }
  decay_envelope(s, 0.002, 0.9);
  fade_tail(s, 0.2);
  return {"epiano", one_shot("epiano", s, kPitch), {"epiano", 1, NewNoteAction::fade, 20, 128, {}}};
}

// A water drop: a short sine that jumps upwards in pitch as it dies.
BandMember drop() {
  constexpr double kPitch = 523.25;  // C5
  Signal s = swept_sine(0.16, [](double t) { return kPitch * (1 + 1.2 * std::min(1.0, t / 0.05)); });
  decay_envelope(s, 0.001, 0.04);
  fade_tail(s, 0.02);
  return {"drop", one_shot("drop", s, kPitch), {"drop", 1, NewNoteAction::fade, 64, 128, {}}};
}

}  // namespace

std::vector<BandMember> make_band() {
  std::vector<BandMember> band = {kick(),
                                  snare(),
                                  hat("hat_closed", 0.12, 0.03, 31),
                                  hat("hat_open", 0.36, 0.12, 33),  // dies within a beat
                                  crash(),
                                  riser(),
                                  tom(),
                                  bass(),
                                  pad(),
                                  lead(),
                                  stab(),
                                  pluck(),
                                  epiano(),
                                  drop(),
                                  impact()};
  for (BandMember& member : band)
    if (member.instrument.name.empty()) member.instrument.name = member.name;
  return band;
}

}  // namespace make_music
