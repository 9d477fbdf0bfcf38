// The captured screen as the window shows it, at the video's size: through the palette, nearest-
// neighbour to the smallest whole multiple of 320x200 that covers the size, then linear to it. The
// palette goes to the encoder's colours once per palette change, and both scaling steps run as one
// filter per axis on the 320x200 frame, so no enlarged picture is ever made. Where an axis is a whole
// multiple of the screen (1:1 included) each pixel is looked up once and repeated, with no table of taps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

struct AVBufferPool;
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
  // How many outputs in a row each source sample fills, when every output is one source sample in runs
  // of that length (a whole multiple); 0 when outputs blend.
  int block() const { return block_; }

 private:
  std::vector<std::uint32_t> start_;
  std::vector<Tap> taps_;
  std::vector<std::uint16_t> nearest_;
  std::vector<Tap> pairs_;  // two per output
  int block_ = 0;
};

struct FreeFrame {
  void operator()(AVFrame* frame) const;
};
using Picture = std::unique_ptr<AVFrame, FreeFrame>;

class ScreenScaler {
 public:
  // Width and height even, each at least the frame's.
  ScreenScaler(int width, int height, PictureFormat format);
  int width() const { return width_; }
  int height() const { return height_; }
  PictureFormat format() const { return format_; }

  // A picture of width() x height() in format() to convert into; throws std::bad_alloc without memory.
  // Its memory comes back to this scaler for the next one when the last reference to it is gone.
  Picture new_picture() const;
  // Fills a frame of width() x height() in format() (yuv420p or bgr0).
  void convert(const Frame& frame, const Palette& palette, AVFrame& picture);
  // convert() of a frame shown after `before`, whose picture is `before_picture`. At the screen's own
  // size in yuv420 with the same palette, only the blocks of pixels that changed are converted and the
  // rest is copied: the same bytes, in a fraction of the time where a few pixels move (the stars).
  void convert_changes(const Frame& frame, const Palette& palette, const Frame& before,
                       const Palette& before_palette, const AVFrame& before_picture, AVFrame& picture);

 private:
  static constexpr int kPlanes = 3;
  using Line = std::array<std::uint8_t, kScreenWidth>;
  void load_palette(const Palette& palette);
  // Each plane's values of one source row, from one table lookup per pixel.
  void look_up(const std::uint8_t* indices);
  // One plane's values of a source row, scaled across into `row`.
  void scale_across(int plane, const Line& line, std::uint8_t* row);
  // From the rows scaled across to the output rows, where they blend.
  void scale_down(int plane, std::uint8_t* out, int out_stride);
  // bgr0 straight from the palette when both axes are whole multiples.
  void repeat_packed(const Frame& frame, AVFrame& picture) const;
  // yuv420 at the screen's size: each output row pair and its chroma row come from one source row pair,
  // whose columns [first, last) (even) are converted here or copied from an earlier picture.
  bool at_screen_size() const;
  void convert_pairs(const std::uint8_t* top, int pair, int first, int last, AVFrame& picture) const;
  static void copy_pairs(const AVFrame& from, int pair, int first, int last, AVFrame& picture);

  struct FreePool {
    void operator()(AVBufferPool* pool) const;
  };

  int width_;
  int height_;
  PictureFormat format_;
  // A picture a retrace that lives until x264 has it would otherwise be a fresh allocation on one thread
  // freed on another, which leaves the heap of every thread holding memory.
  std::unique_ptr<AVBufferPool, FreePool> pictures_;
  std::vector<AxisFilter> columns_;  // per plane
  std::vector<AxisFilter> rows_;
  int full_block_ = 0;  // the columns' run length before the chroma is halved, 0 when they blend
  Palette loaded_palette_{};
  bool palette_loaded_ = false;
  std::array<std::uint32_t, 256> entries_{};  // palette entry to plane k's value in bits 8k to 8k+7
  std::array<std::uint32_t, 256> packed_{};  // palette entry to its bgr0 pixel, in memory order
  std::array<Line, kPlanes> lines_{};
  std::array<std::vector<std::uint8_t>, kPlanes> across_;  // the frame's rows scaled across, to blend
  std::vector<std::uint8_t> repeated_;  // one row at full width, before the chroma's pairs are averaged
  std::vector<std::uint16_t> sum_;  // one output row being blended
  std::vector<std::uint8_t> packed_planes_;  // the three full-size planes before bgr0 packing
};

}  // namespace demo3
