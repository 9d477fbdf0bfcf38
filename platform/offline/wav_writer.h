// A 16-bit PCM WAV file written as the music is rendered; the header's sizes are filled in at close, or
// stated from the start where the file cannot seek back to them (a pipe).
#pragma once

#include <cstdint>
#include <string>

#include "platform/offline/checked_file.h"

namespace demo3 {

// The most sound bytes a WAV header can state: its RIFF size, 36 bytes more, is 32 bits.
inline constexpr std::uint32_t kWavMaxDataBytes = 0xFFFFFFFFu - 36;

class WavWriter {
 public:
  explicit WavWriter(std::uint32_t max_data_bytes = kWavMaxDataBytes) : max_data_bytes_(max_data_bytes) {}

  // `stream_data_bytes` is what the header states when the file turns out to be a stream: its length
  // must be known in advance there. False with the reason when the file cannot be created.
  bool open(const std::string& path, int sample_rate, int channels, std::uint32_t stream_data_bytes,
            std::string& error);
  bool is_open() const { return file_.is_open(); }
  // Sound past what the header can state is left out, and close() then fails.
  void write(const std::int16_t* interleaved, std::size_t frames);
  // False with the reason when anything failed to reach the file or was left out.
  bool close(std::string& error);

 private:
  void write_header(std::uint32_t data_bytes);

  CheckedFile file_;
  std::uint32_t max_data_bytes_;
  int sample_rate_ = 48000;
  int channels_ = 2;
  std::uint32_t data_bytes_ = 0;
  bool full_ = false;
  bool seekable_ = true;
};

}  // namespace demo3
