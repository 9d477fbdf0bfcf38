// The video picture from the 320x200 frame: a colour table per palette change, then one separable
// filter that does the nearest-neighbour blow-up and the linear step to the final size at once.
#include "platform/offline/screen_scaler.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/common/screen_geometry.h"
#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

constexpr int kWeightBits = 6;
constexpr int kWeightTotal = 1 << kWeightBits;
constexpr int kRounding = kWeightTotal / 2;

std::uint8_t clamp_to_byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

AxisFilter::AxisFilter(int source_length, int factor, int output_length, bool halve) {
  const int enlarged = source_length * factor;
  const int samples = halve ? output_length / 2 : output_length;
  start_.reserve(static_cast<std::size_t>(samples) + 1);
  start_.push_back(0);
  for (int o = 0; o < samples; ++o) {
    std::map<int, double> shares;
    // The linear step samples the enlarged picture at output pixel centres, as a texture filter does.
    auto add_linear = [&](int x, double share) {
      double u = (x + 0.5) * enlarged / output_length - 0.5;
      double base = std::floor(u);
      double fraction = u - base;
      int first = std::clamp(static_cast<int>(base), 0, enlarged - 1);
      int second = std::clamp(static_cast<int>(base) + 1, 0, enlarged - 1);
      shares[first / factor] += share * (1 - fraction);
      shares[second / factor] += share * fraction;
    };
    if (halve) {
      add_linear(2 * o, 0.5);
      add_linear(2 * o + 1, 0.5);
    } else {
      add_linear(o, 1);
    }
    // Whole 64ths that add up exactly, the rounding error going to the largest share.
    std::size_t first_tap = taps_.size();
    int total = 0;
    for (auto [source, share] : shares) {
      auto weight = static_cast<std::uint16_t>(std::lround(share * kWeightTotal));
      if (weight == 0) continue;
      taps_.push_back({static_cast<std::uint16_t>(source), weight});
      total += weight;
    }
    auto largest = std::max_element(taps_.begin() + static_cast<std::ptrdiff_t>(first_tap), taps_.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight = static_cast<std::uint16_t>(largest->weight + kWeightTotal - total);
    start_.push_back(static_cast<std::uint32_t>(taps_.size()));
  }
  if (taps_.size() == static_cast<std::size_t>(samples)) {
    for (const Tap& tap : taps_) nearest_.push_back(tap.source);
    return;
  }
  for (int o = 0; o < samples; ++o) {
    if (end(o) - begin(o) > 2) {
      pairs_.clear();
      return;
    }
    pairs_.push_back(*begin(o));
    pairs_.push_back(end(o) - begin(o) == 2 ? begin(o)[1] : Tap{begin(o)->source, 0});
  }
}

ScreenScaler::ScreenScaler(int width, int height, PictureFormat format)
    : width_(width), height_(height), format_(format) {
  Size enlarged = upscale_size({width, height});
  for (int plane = 0; plane < kPlanes; ++plane) {
    bool halve = format == PictureFormat::yuv420 && plane > 0;
    columns_.emplace_back(kScreenWidth, enlarged.width / kScreenWidth, width, halve);
    rows_.emplace_back(kScreenHeight, enlarged.height / kScreenHeight, height, halve);
  }
  across_.resize(static_cast<std::size_t>(kScreenHeight) * width);
  sum_.resize(static_cast<std::size_t>(width));
  if (format == PictureFormat::bgr0)
    packed_planes_.resize(static_cast<std::size_t>(kPlanes) * width * height);
}

void ScreenScaler::load_palette(const Palette& palette) {
  if (palette_loaded_ && palette == loaded_palette_) return;
  loaded_palette_ = palette;
  palette_loaded_ = true;
  for (int i = 0; i < 256; ++i) {
    double r = vga_component_to_8bit(palette[i * 3]);
    double g = vga_component_to_8bit(palette[i * 3 + 1]);
    double b = vga_component_to_8bit(palette[i * 3 + 2]);
    if (format_ == PictureFormat::bgr0) {
      colours_[0][i] = static_cast<std::uint8_t>(b);
      colours_[1][i] = static_cast<std::uint8_t>(g);
      colours_[2][i] = static_cast<std::uint8_t>(r);
    } else {
      double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      colours_[0][i] = clamp_to_byte(16 + luma * 219 / 255);
      colours_[1][i] = clamp_to_byte(128 + (b - luma) / 1.8556 * 224 / 255);
      colours_[2][i] = clamp_to_byte(128 + (r - luma) / 1.5748 * 224 / 255);
    }
  }
}

void ScreenScaler::scale_plane(int plane, const Frame& frame, std::uint8_t* out, int out_stride) {
  const AxisFilter& columns = columns_[plane];
  const AxisFilter& rows = rows_[plane];
  const auto& colours = colours_[plane];
  const int width = columns.size();
  std::array<std::uint8_t, kScreenWidth> source;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* indices = frame.data() + y * kScreenWidth;
    std::uint8_t* row = across_.data() + static_cast<std::ptrdiff_t>(y) * width;
    if (const std::uint16_t* nearest = columns.nearest()) {
      for (int x = 0; x < width; ++x) row[x] = colours[indices[nearest[x]]];
      continue;
    }
    for (int x = 0; x < kScreenWidth; ++x) source[x] = colours[indices[x]];
    if (const AxisFilter::Tap* pairs = columns.pairs()) {
      for (int x = 0; x < width; ++x) {
        const AxisFilter::Tap* pair = pairs + 2 * x;
        row[x] = static_cast<std::uint8_t>(
            (pair[0].weight * source[pair[0].source] + pair[1].weight * source[pair[1].source] + kRounding) >>
            kWeightBits);
      }
      continue;
    }
    for (int x = 0; x < width; ++x) {
      unsigned sum = kRounding;
      for (const auto* tap = columns.begin(x); tap != columns.end(x); ++tap)
        sum += tap->weight * source[tap->source];
      row[x] = static_cast<std::uint8_t>(sum >> kWeightBits);
    }
  }
  auto across_row = [&](const AxisFilter::Tap* tap) {
    return across_.data() + static_cast<std::ptrdiff_t>(tap->source) * width;
  };
  for (int y = 0; y < rows.size(); ++y) {
    std::uint8_t* target = out + static_cast<std::ptrdiff_t>(y) * out_stride;
    const auto* first = rows.begin(y);
    const auto taps = rows.end(y) - first;
    if (taps == 1) {  // a row inside one block: a plain copy
      std::memcpy(target, across_row(first), static_cast<std::size_t>(width));
    } else if (taps == 2) {  // the usual blend of two neighbours, in one pass
      const std::uint8_t* a = across_row(first);
      const std::uint8_t* b = across_row(first + 1);
      const std::uint16_t wa = first[0].weight;
      const std::uint16_t wb = first[1].weight;
      for (int x = 0; x < width; ++x) {
        target[x] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(wa * a[x] + wb * b[x] + kRounding) >>
                                              kWeightBits);
      }
    } else {
      std::fill(sum_.begin(), sum_.begin() + width, static_cast<std::uint16_t>(kRounding));
      for (const auto* tap = first; tap != rows.end(y); ++tap) {
        const std::uint8_t* row = across_row(tap);
        const std::uint16_t weight = tap->weight;
        for (int x = 0; x < width; ++x) sum_[x] = static_cast<std::uint16_t>(sum_[x] + weight * row[x]);
      }
      for (int x = 0; x < width; ++x) target[x] = static_cast<std::uint8_t>(sum_[x] >> kWeightBits);
    }
  }
}

void ScreenScaler::convert(const Frame& frame, const Palette& palette, AVFrame& picture) {
  load_palette(palette);
  if (format_ == PictureFormat::yuv420) {
    for (int plane = 0; plane < kPlanes; ++plane) {
      scale_plane(plane, frame, picture.data[plane], picture.linesize[plane]);
    }
    return;
  }
  const std::size_t plane_size = static_cast<std::size_t>(width_) * height_;
  for (int plane = 0; plane < kPlanes; ++plane) {
    scale_plane(plane, frame, packed_planes_.data() + plane * plane_size, width_);
  }
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* out = picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0];
    std::size_t at = static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x, ++at) {
      for (int plane = 0; plane < kPlanes; ++plane)
        out[x * 4 + plane] = packed_planes_[plane * plane_size + at];
      out[x * 4 + 3] = 0;
    }
  }
}

}  // namespace demo3
