// A 16-bit PCM WAV file written as the music is rendered; the header's sizes are filled in at close.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace demo3 {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { close(); }

  bool open(const std::string& path, int sample_rate, int channels);
  bool is_open() const { return file_ != nullptr; }
  void write(const std::int16_t* interleaved, std::size_t frames);
  // False when anything failed to reach the file.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2;
  std::uint32_t data_bytes_ = 0;
  bool ok_ = true;
};

}  // namespace demo3
