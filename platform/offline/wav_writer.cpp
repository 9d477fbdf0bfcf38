// The WAV writer: the 44-byte header first with sizes left open, the samples, then the sizes.
#include "platform/offline/wav_writer.h"

#include <algorithm>
#include <array>

namespace demo3 {
namespace {

// Little-endian on disk whatever the machine.
void put_le(unsigned char* at, std::uint32_t value, int bytes) {
  // Byte i takes bits 8i to 8i+7, so 48000 (0xBB80) in four bytes is stored as 80 BB 00 00.
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Writes at the file's current position and takes the format from channels_ and sample_rate_, so
// open() sets both before calling it.
void WavWriter::write_header(std::uint32_t data_bytes) {
  std::array<unsigned char, 44> header{};
  std::copy_n("RIFF", 4, header.begin());
  // The RIFF size leaves out its own field and the tag before it: 44 - 8 = 36 header bytes, plus
  // the sound.
  put_le(&header[4], 36 + data_bytes, 4);
  std::copy_n("WAVEfmt ", 8, header.begin() + 8);
  put_le(&header[16], 16, 4);
  put_le(&header[20], 1, 2);  // PCM
  put_le(&header[22], static_cast<std::uint32_t>(channels_), 2);
  put_le(&header[24], static_cast<std::uint32_t>(sample_rate_), 4);
  put_le(&header[28], static_cast<std::uint32_t>(sample_rate_ * channels_ * 2), 4);
  put_le(&header[32], static_cast<std::uint32_t>(channels_ * 2), 2);
  put_le(&header[34], 16, 2);
  std::copy_n("data", 4, header.begin() + 36);
  put_le(&header[40], data_bytes, 4);
  file_.write(header.data(), header.size());
}

bool WavWriter::open(const std::string& path, int sample_rate, int channels, std::uint32_t stream_data_bytes,
                     std::string& error) {
  if (!file_.open(path, error)) return false;
  sample_rate_ = sample_rate;
  channels_ = channels;
  data_bytes_ = 0;
  full_ = false;
  seekable_ = file_.seekable();
  // A stream keeps this header for good; a seekable file gets a second one over it in close().
  write_header(seekable_ ? 0 : stream_data_bytes);
  return true;
}

void WavWriter::write(const std::int16_t* interleaved, std::size_t frames) {
  if (!file_.is_open()) return;
  std::size_t frame_bytes = static_cast<std::size_t>(channels_) * 2;
  // Rounded down to whole frames, so the cut never splits one: 10 bytes left in stereo, at 4 bytes
  // a frame, take 2 frames. As data_bytes_ never passes the limit, the subtraction cannot wrap.
  std::size_t room = (max_data_bytes_ - data_bytes_) / frame_bytes;
  if (frames > room) {
    frames = room;
    full_ = true;
  }
  std::size_t samples = frames * static_cast<std::size_t>(channels_);
  std::array<unsigned char, 4096> bytes{};
  // The buffer holds 2048 samples, so 5000 go out as 2048, 2048 and 904.
  for (std::size_t done = 0; done < samples;) {
    std::size_t chunk = std::min(samples - done, bytes.size() / 2);
    for (std::size_t i = 0; i < chunk; ++i)
      put_le(&bytes[2 * i], static_cast<std::uint16_t>(interleaved[done + i]), 2);
    file_.write(bytes.data(), chunk * 2);
    done += chunk;
  }
  data_bytes_ += static_cast<std::uint32_t>(samples * 2);
}

bool WavWriter::close(std::string& error) {
  bool written = true;
  if (file_.is_open()) {
    // Now that the length is known, the header states it.
    if (seekable_) {
      file_.seek(0);
      write_header(data_bytes_);
    }
    written = file_.close(error);
  }
  // Tested after the file is closed, so what did fit is still finished with a matching header;
  // this reason replaces one from file_.close().
  if (full_) {
    error = "the sound is longer than a WAV file can hold (4 GiB)";
    return false;
  }
  return written;
}

}  // namespace demo3
