// The module the build wrote, its bytes, and one render of the whole song through libopenmpt,
// made once and shared by the tests that listen to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace make_music_test {

inline constexpr int kRenderRate = 48000;
inline constexpr double kSecondsPerOrder = 7.68;  // 64 rows at speed 6 and 125 BPM
inline constexpr double kSecondsPerTick = 0.02;
inline constexpr double kSecondsPerRow = 0.12;

std::vector<std::uint8_t> read_bytes(const std::string& path);
const std::vector<std::uint8_t>& module_bytes();

// Interleaved stereo, float, at kRenderRate, from order 0 row 0 to the song's end.
const std::vector<float>& rendered_song();

// Writes the render as a 16-bit stereo WAV file at kRenderRate.
void write_wav(const std::string& path);

// Root-mean-square level of both channels over [from, to) seconds of the render, in dB of full scale.
double level_db(double from_seconds, double to_seconds);

// The start of a row, in seconds, when every order position holds one 64-row pattern.
inline double row_time(int order, int row) { return order * kSecondsPerOrder + row * kSecondsPerRow; }

}  // namespace make_music_test
