// Reads and renders the generated module once per test run.
#include "generated_module.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace make_music_test {

// The module file is read whole, decoded to float stereo and kept in memory, so that level
// measurements and the WAV export work on the same samples. module_bytes feeds rendered_song, and
// each fills a function-local static on its first call and returns that same vector afterwards. A
// file that cannot be opened reads as an empty vector, not an error.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& module_bytes() {
  static const std::vector<std::uint8_t> bytes = read_bytes(MAKE_MUSIC_MODULE);
  return bytes;
}

const std::vector<float>& rendered_song() {
  static const std::vector<float> song = [] {
    std::ostringstream log;
    openmpt::module module(module_bytes(), log);
    std::vector<float> out;
    std::vector<float> block(2 * 4096);
    // The call counts frames, not floats: a full block is 4096 frames or 8192 floats. It returns 0
    // at the song's end, which stops the loop.
    while (const std::size_t frames =
               module.read_interleaved_stereo(kRenderRate, block.size() / 2, block.data()))
      out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(2 * frames));
    return out;
  }();
  return song;
}

void write_wav(const std::string& path) {
  const std::vector<float>& song = rendered_song();
  std::ofstream out(path, std::ios::binary);
  // Writes the low bytes first, as RIFF requires, whatever the host's byte order.
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const auto data_bytes = static_cast<std::uint32_t>(2 * song.size());
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put(36 + data_bytes, 4);
  out << "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);
  put(kRenderRate, 4);
  put(kRenderRate * 4, 4);
  put(4, 2);
  put(16, 2);
  out << "data";
  put(data_bytes, 4);
  for (float v : song) put(static_cast<std::uint16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)), 2);
}

double level_db(double from_seconds, double to_seconds) {
  const std::vector<float>& song = rendered_song();
  // Counting whole frames before doubling keeps the index on a left sample: 0.5 s is frame 24000,
  // index 48000. Times outside the song are clamped to its ends.
  const auto index = [&song](double seconds) {
    return std::min(song.size(), 2 * static_cast<std::size_t>(std::max(0.0, seconds) * kRenderRate));
  };
  const std::size_t from = index(from_seconds), to = index(to_seconds);
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(song[i]) * song[i];
  // The tiny addend keeps the logarithm finite, so digital silence reads -200 dB, the same as an
  // empty range.
  return to > from ? 10 * std::log10(sum / static_cast<double>(to - from) + 1e-20) : -200.0;
}

}  // namespace make_music_test
