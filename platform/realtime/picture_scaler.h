// The window's picture drawn on the processor, for desktops whose renderer is itself software: the
// frame through its palette, nearest-neighbour to a whole multiple of 320x200 and then linear to the
// picture's rectangle, as the GPU path does, with the border in palette entry 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/common/screen_geometry.h"
#include "platform/platform.h"

namespace demo3 {

// Rows [begin, end) of the target that a draw wrote.
struct RowSpan {
  int begin = 0;
  int end = 0;
  bool empty() const { return begin >= end; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

class PictureScaler {
 public:
  // From the next draw on.
  void set_scaling(Scaling scaling) {
    scaling_ = scaling;
    size_ = {};
  }
  // Draws into 32-bit pixels 0xAARRGGBB, `pitch` bytes from one row to the next. With `kept` the
  // target still holds the previous draw (the same pixels at the same size): only the rows whose
  // frame rows or colours changed are written again.
  RowSpan draw(const Frame& frame, const Palette& palette, std::uint32_t* pixels, Size size, int pitch,
               bool kept);

 private:
  // One output pixel along an axis: a blend of two source pixels, `weight` 256ths of the second.
  struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
    friend bool operator==(const Tap&, const Tap&) = default;
  };
  // Neighbouring picture columns with the same tap: a single source pixel (or blend) filled along.
  struct Run {
    int begin = 0;
    int length = 0;
    Tap tap;
  };
  static std::vector<Tap> axis_taps(int source_length, int factor, int length);
  void lay_out(Size size);
  void expand_row(const Frame& frame, int row);
  std::uint32_t* expanded_row(int row) {
    return expanded_.data() + static_cast<std::ptrdiff_t>(row) * expanded_stride_;
  }
  void fill_border(std::uint32_t* pixels, int pitch) const;

  Scaling scaling_ = Scaling::four_thirds;
  Size size_;
  Rect picture_;
  std::vector<Tap> row_taps_;  // one per picture row
  std::vector<Run> column_runs_;
  // Pixels a run writes at a time; each expanded row has this many more as slack.
  static constexpr int kStoreGroup = 4;
  std::vector<std::uint32_t> expanded_;  // each frame row at the picture's width
  int expanded_stride_ = 0;
  std::array<std::uint32_t, 256> colours_{};
  Frame frame_{};
  Palette palette_{};
  bool drawn_ = false;
};

}  // namespace demo3
