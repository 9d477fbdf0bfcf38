// The captured screen as the window shows it, at the video's size: through the palette, nearest-
// neighbour to the smallest whole multiple of 320x200 that covers the size, then linear to it. The
// palette goes to the encoder's colours once per palette change, and both scaling steps run as one
// filter per axis on the 320x200 frame, so no enlarged picture is ever made.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct AVFrame;

namespace demo3 {

enum class PictureFormat {
  yuv420,  // BT.709 limited range, chroma averaged over each 2x2 block
  bgr0,  // 8-bit RGB, packed with a pad byte, for lossless encoders
};

// The taps of one axis: for each output sample, the source samples it blends, in 64ths.
class AxisFilter {
 public:
  struct Tap {
    std::uint16_t source;
    std::uint16_t weight;
  };
  // Nearest-neighbour by `factor`, then linear to `output_length`; `halve` averages output pairs, as the
  // chroma of 4:2:0 does.
  AxisFilter(int source_length, int factor, int output_length, bool halve);
  int size() const { return static_cast<int>(start_.size()) - 1; }
  const Tap* begin(int output) const { return taps_.data() + start_[output]; }
  const Tap* end(int output) const { return taps_.data() + start_[output + 1]; }
  // The one source sample of each output when every output has one tap; null otherwise.
  const std::uint16_t* nearest() const { return nearest_.empty() ? nullptr : nearest_.data(); }
  // Every output as two taps, the second possibly of weight 0, when none has more; null otherwise.
  const Tap* pairs() const { return pairs_.empty() ? nullptr : pairs_.data(); }

 private:
  std::vector<std::uint32_t> start_;
  std::vector<Tap> taps_;
  std::vector<std::uint16_t> nearest_;
  std::vector<Tap> pairs_;  // two per output
};

class ScreenScaler {
 public:
  // Width and height even, each at least the frame's.
  ScreenScaler(int width, int height, PictureFormat format);
  int width() const { return width_; }
  int height() const { return height_; }
  PictureFormat format() const { return format_; }

  // Fills a frame of width() x height() in format() (yuv420p or bgr0).
  void convert(const Frame& frame, const Palette& palette, AVFrame& picture);

 private:
  static constexpr int kPlanes = 3;
  void load_palette(const Palette& palette);
  void scale_plane(int plane, const Frame& frame, std::uint8_t* out, int out_stride);

  int width_;
  int height_;
  PictureFormat format_;
  std::vector<AxisFilter> columns_;  // per plane
  std::vector<AxisFilter> rows_;
  Palette loaded_palette_{};
  bool palette_loaded_ = false;
  std::array<std::array<std::uint8_t, 256>, kPlanes> colours_{};  // palette entry to each plane's value
  std::vector<std::uint8_t> across_;  // the frame's rows scaled across, one plane at a time
  std::vector<std::uint16_t> sum_;  // one output row being blended
  std::vector<std::uint8_t> packed_planes_;  // the three full-size planes before bgr0 packing
};

}  // namespace demo3
