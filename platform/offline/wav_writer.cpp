#include "platform/offline/wav_writer.h"

#include <array>

namespace demo3 {
namespace {

void put_le(std::FILE* file, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

void write_header(std::FILE* file, int sample_rate, int channels, std::uint32_t data_bytes) {
  std::fwrite("RIFF", 1, 4, file);
  put_le(file, 36 + data_bytes, 4);
  std::fwrite("WAVEfmt ", 1, 8, file);
  put_le(file, 16, 4);
  put_le(file, 1, 2);  // PCM
  put_le(file, static_cast<std::uint32_t>(channels), 2);
  put_le(file, static_cast<std::uint32_t>(sample_rate), 4);
  put_le(file, static_cast<std::uint32_t>(sample_rate * channels * 2), 4);
  put_le(file, static_cast<std::uint32_t>(channels * 2), 2);
  put_le(file, 16, 2);
  std::fwrite("data", 1, 4, file);
  put_le(file, data_bytes, 4);
}

}  // namespace

bool WavWriter::open(const std::string& path, int sample_rate, int channels) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  channels_ = channels;
  data_bytes_ = 0;
  ok_ = true;
  write_header(file_, sample_rate, channels, 0);
  return true;
}

void WavWriter::write(const std::int16_t* interleaved, std::size_t frames) {
  if (file_ == nullptr) return;
  std::size_t samples = frames * static_cast<std::size_t>(channels_);
  // Little-endian on disk whatever the machine.
  std::array<unsigned char, 4096> bytes{};
  for (std::size_t done = 0; done < samples;) {
    std::size_t chunk = std::min(samples - done, bytes.size() / 2);
    for (std::size_t i = 0; i < chunk; ++i) {
      auto value = static_cast<std::uint16_t>(interleaved[done + i]);
      bytes[2 * i] = static_cast<unsigned char>(value & 0xFF);
      bytes[2 * i + 1] = static_cast<unsigned char>(value >> 8);
    }
    ok_ = ok_ && std::fwrite(bytes.data(), 1, chunk * 2, file_) == chunk * 2;
    done += chunk;
  }
  data_bytes_ += static_cast<std::uint32_t>(samples * 2);
}

bool WavWriter::close() {
  if (file_ == nullptr) return ok_;
  // Patch the two sizes now that the length is known.
  ok_ = ok_ && std::fseek(file_, 4, SEEK_SET) == 0;
  put_le(file_, 36 + data_bytes_, 4);
  ok_ = ok_ && std::fseek(file_, 40, SEEK_SET) == 0;
  put_le(file_, data_bytes_, 4);
  ok_ = std::fclose(file_) == 0 && ok_;
  file_ = nullptr;
  return ok_;
}

}  // namespace demo3
