// A capture's video file read back as a player reads it: its streams, every picture at its retrace
// tick, and the decoded sound when it is 16-bit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/avutil.h>
}

namespace demo3::testing {

struct StreamFacts {
  AVMediaType type;
  AVCodecID codec;
  int width;
  int height;
  AVRational pixel_aspect;
  AVRational declared_rate;  // the stream's average frame rate, as the container gives it
  int sample_rate;
  int channels;
  double seconds;  // from the stream's duration, or its DURATION tag (Matroska)
};

struct DecodedPicture {
  std::int64_t tick;
  double mean_luma;  // of yuv pictures
  std::vector<std::uint8_t> rgb;  // of bgr0 pictures, packed RGB
};

struct VideoFacts {
  std::vector<StreamFacts> streams;
  std::vector<DecodedPicture> pictures;
  std::vector<std::int16_t> samples;  // interleaved, when the sound decodes to 16 bits
};

VideoFacts read_video(const std::filesystem::path& path);

// The RGB pixels of an 8-bit RGB PNG; empty when it cannot be read.
std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height);

}  // namespace demo3::testing
