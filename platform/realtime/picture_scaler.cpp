// The two scaling steps fold into one separable table per axis: each output pixel blends at most two
// neighbouring source pixels, and almost always takes one whole. A frame row is expanded once at the
// picture's width and copied to every window row that shows it; only window rows between two frame
// rows are blended.
#include "platform/realtime/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

// Each component of `second` weighted by weight/256, the rest by `first`, truncated as a GPU's
// 8-bit filter weights do.
std::uint32_t blend(std::uint32_t first, std::uint32_t second, std::uint32_t weight) {
  std::uint32_t keep = 256 - weight;
  std::uint32_t red_blue = ((first & 0xff00ffu) * keep + (second & 0xff00ffu) * weight) >> 8 & 0xff00ffu;
  std::uint32_t green = ((first & 0x00ff00u) * keep + (second & 0x00ff00u) * weight) >> 8 & 0x00ff00u;
  return 0xff000000u | red_blue | green;
}

// The same blend over whole rows, a byte at a time in 16 bits so that the compiler can vectorise it;
// alpha stays 0xff since both inputs have it.
void blend_row(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t weight, int width,
               std::uint32_t* out) {
  auto* a = reinterpret_cast<const std::uint8_t*>(first);
  auto* b = reinterpret_cast<const std::uint8_t*>(second);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  auto keep = static_cast<std::uint16_t>(256 - weight);
  auto take = static_cast<std::uint16_t>(weight);
  for (int i = 0; i < width * 4; ++i) {
    o[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * keep + b[i] * take) >> 8);
  }
}

std::uint32_t* row_at(std::uint32_t* pixels, int pitch, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                          static_cast<std::ptrdiff_t>(y) * pitch);
}

}  // namespace

// Output pixel i of `length` samples the nearest-neighbour copy (source_length * factor pixels)
// linearly, with pixel centres at half-pixel offsets and the edges clamped, as texture filtering does.
std::vector<PictureScaler::Tap> PictureScaler::axis_taps(int source_length, int factor, int length) {
  std::int64_t upscaled = std::int64_t{source_length} * factor;
  std::vector<Tap> taps(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    // The sample position in upscaled pixels is numerator / (2 * length).
    std::int64_t numerator = std::max<std::int64_t>(0, (2 * std::int64_t{i} + 1) * upscaled - length);
    std::int64_t denominator = 2 * std::int64_t{length};
    std::int64_t left = std::min(numerator / denominator, upscaled - 1);
    std::int64_t right = std::min(left + 1, upscaled - 1);
    Tap& tap = taps[static_cast<std::size_t>(i)];
    tap.first = static_cast<int>(left / factor);
    tap.second = static_cast<int>(right / factor);
    if (tap.first == tap.second) continue;
    tap.weight = static_cast<std::uint32_t>(numerator % denominator * 256 / denominator);
    if (tap.weight == 0) tap.second = tap.first;
  }
  return taps;
}

void PictureScaler::lay_out(Size size) {
  size_ = size;
  picture_ = picture_rect(size, scaling_);
  Size upscaled = upscale_size({picture_.width, picture_.height});
  row_taps_ = axis_taps(kScreenHeight, upscaled.height / kScreenHeight, picture_.height);
  column_runs_.clear();
  for (const Tap& tap : axis_taps(kScreenWidth, upscaled.width / kScreenWidth, picture_.width)) {
    if (!column_runs_.empty() && column_runs_.back().tap == tap) {
      ++column_runs_.back().length;
    } else {
      int begin = column_runs_.empty() ? 0 : column_runs_.back().begin + column_runs_.back().length;
      column_runs_.push_back({begin, 1, tap});
    }
  }
  expanded_stride_ = picture_.width + kStoreGroup;
  expanded_.assign(static_cast<std::size_t>(expanded_stride_) * kScreenHeight, 0);
}

void PictureScaler::expand_row(const Frame& frame, int row) {
  const std::uint8_t* source = frame.data() + row * kScreenWidth;
  std::uint32_t* out = expanded_row(row);
  for (const Run& run : column_runs_) {
    std::uint32_t colour = colours_[source[run.tap.first]];
    if (run.tap.weight != 0) colour = blend(colour, colours_[source[run.tap.second]], run.tap.weight);
    // Runs are short: whole groups of four, the excess overwritten by the next run or in the slack.
    std::uint32_t* at = out + run.begin;
    for (int k = 0; k < run.length; k += kStoreGroup) {
      for (int j = 0; j < kStoreGroup; ++j) at[k + j] = colour;
    }
  }
}

void PictureScaler::fill_border(std::uint32_t* pixels, int pitch) const {
  std::uint32_t colour = colours_[0];
  int picture_end_x = picture_.x + picture_.width;
  for (int y = 0; y < size_.height; ++y) {
    std::uint32_t* row = row_at(pixels, pitch, y);
    if (y < picture_.y || y >= picture_.y + picture_.height) {
      std::fill_n(row, size_.width, colour);
    } else {
      std::fill_n(row, picture_.x, colour);
      std::fill(row + picture_end_x, row + size_.width, colour);
    }
  }
}

RowSpan PictureScaler::draw(const Frame& frame, const Palette& palette, std::uint32_t* pixels, Size size,
                            int pitch, bool kept) {
  if (size.width <= 0 || size.height <= 0) return {};
  bool fresh = !kept || !drawn_ || size != size_;
  if (size != size_) lay_out(size);
  bool recoloured = !drawn_ || palette != palette_;
  std::uint32_t old_border = colours_[0];
  if (recoloured) {
    for (int entry = 0; entry < 256; ++entry)
      colours_[static_cast<std::size_t>(entry)] = vga_argb(&palette[static_cast<std::size_t>(entry) * 3]);
    palette_ = palette;
  }
  std::array<bool, kScreenHeight> changed{};
  for (int row = 0; row < kScreenHeight; ++row) {
    std::size_t offset = static_cast<std::size_t>(row) * kScreenWidth;
    changed[static_cast<std::size_t>(row)] =
        fresh || recoloured || std::memcmp(frame.data() + offset, frame_.data() + offset, kScreenWidth) != 0;
    if (changed[static_cast<std::size_t>(row)]) expand_row(frame, row);
  }
  frame_ = frame;
  drawn_ = true;

  RowSpan span{size.height, 0};
  if (fresh || colours_[0] != old_border) {
    fill_border(pixels, pitch);
    span = {0, size.height};
  }
  std::size_t width_bytes = static_cast<std::size_t>(picture_.width) * sizeof(std::uint32_t);
  for (int i = 0; i < picture_.height; ++i) {
    const Tap& tap = row_taps_[static_cast<std::size_t>(i)];
    if (!changed[static_cast<std::size_t>(tap.first)] && !changed[static_cast<std::size_t>(tap.second)])
      continue;
    int y = picture_.y + i;
    std::uint32_t* out = row_at(pixels, pitch, y) + picture_.x;
    const std::uint32_t* first = expanded_row(tap.first);
    if (tap.weight == 0) {
      std::memcpy(out, first, width_bytes);
    } else {
      blend_row(first, expanded_row(tap.second), tap.weight, picture_.width, out);
    }
    span.begin = std::min(span.begin, y);
    span.end = std::max(span.end, y + 1);
  }
  if (span.empty()) span = {};
  return span;
}

}  // namespace demo3
