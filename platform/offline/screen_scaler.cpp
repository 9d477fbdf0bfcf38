// The video picture from the 320x200 frame: a colour table per palette change, then one separable
// filter that does the nearest-neighbour blow-up and the linear step to the final size at once.
#include "platform/offline/screen_scaler.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "platform/common/screen_geometry.h"
#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

// Weights are whole 64ths, so a weighted byte sum with its rounding is at most 64 * 255 + 32 =
// 16352. That fits the 16-bit sums of scale_down(); many more bits here would overflow them.
constexpr int kWeightBits = 6;
constexpr int kWeightTotal = 1 << kWeightBits;
constexpr int kRounding = kWeightTotal / 2;
// The pool's buffer size and the plane pointers of new_picture() are both worked out with this
// alignment. If the two differed, the planes could run past the buffer.
constexpr int kLineAlign = 32;  // as av_frame_get_buffer aligns the rows of these sizes

AVPixelFormat pixel_format(PictureFormat format) {
  return format == PictureFormat::yuv420 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR0;
}

// Rounds before clamping, so a value a little outside the byte range lands on 0 or 255 instead of
// wrapping.
std::uint8_t clamp_to_byte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// A row of values, each written kRun times: a fixed run lets the compiler store each as one or two words
// instead of looping.
template <typename Value, int kRun>
void repeat_row(const Value* line, std::uint8_t* out) {
  // Writes kScreenWidth * kRun values. The memcpy also allows an output address that is not
  // aligned for Value, such as a 4-byte pixel in a byte buffer.
  for (int x = 0; x < kScreenWidth; ++x, out += sizeof(Value) * kRun) {
    Value run[kRun];
    std::fill_n(run, kRun, line[x]);
    std::memcpy(out, run, sizeof run);
  }
}

template <typename Value>
using RepeatRow = void (*)(const Value*, std::uint8_t*);

// The sequence 0 to 15 becomes repeat_row for runs 1 to 16, a table built at compile time.
template <typename Value, std::size_t... kRuns>
constexpr auto repeat_rows(std::index_sequence<kRuns...>) {
  return std::array<RepeatRow<Value>, sizeof...(kRuns)>{&repeat_row<Value, static_cast<int>(kRuns) + 1>...};
}

// Runs up to the widest picture's 16 columns per pixel, indexed by run - 1.
template <typename Value>
constexpr auto kRepeatRow = repeat_rows<Value>(std::make_index_sequence<16>());

// `run` must be 1 to 16 and is not checked: run 3 takes table entry 2, while run 0 would index far
// outside the table.
template <typename Value>
void repeat(int run, const Value* line, std::uint8_t* out) {
  kRepeatRow<Value>[static_cast<std::size_t>(run) - 1](line, out);
}

// The rounded mean of each pair, as two taps of 32/64 give it; apart so that the compiler knows the
// rows do not overlap and vectorises it.
void average_pairs(const std::uint8_t* __restrict pairs, int count, std::uint8_t* __restrict out) {
  // For 10 and 13 this gives 24 >> 1 = 12, and the taps give (320 + 416 + 32) >> 6 = 12 as well.
  for (int x = 0; x < count; ++x)
    out[x] = static_cast<std::uint8_t>((pairs[2 * x] + pairs[2 * x + 1] + 1) >> 1);
}

// The columns compared at once when only changed pixels are converted: a star is a pixel or two, so
// most blocks of a starfield's row pair are untouched.
constexpr int kChangeBlock = 16;

// The rounded-up mean of each byte of two words, (a + b + 1) >> 1 per byte, as two taps of 32/64 give it.
std::uint32_t byte_means(std::uint32_t a, std::uint32_t b) {
  // a | b is the sum of the common bits and the differing bits, so taking off half the differing
  // bits leaves the mean rounded up. The mask clears each byte's lowest bit, which the shift would
  // otherwise push into the byte below. For 5 and 8: 13 - (12 >> 1) = 7.
  return (a | b) - (((a ^ b) & 0xfefefefeU) >> 1);
}

}  // namespace

// Works out the taps of every output first, then looks for simpler forms of the same filter. One
// tap everywhere fills nearest_, and block_ too if the runs are equal; at most two taps everywhere
// fills pairs_. Otherwise callers walk begin() to end(). The forms must agree, since
// scale_across() picks whichever is quickest.
AxisFilter::AxisFilter(int source_length, int factor, int output_length, bool halve) {
  const int enlarged = source_length * factor;
  const int samples = halve ? output_length / 2 : output_length;
  start_.reserve(static_cast<std::size_t>(samples) + 1);
  start_.push_back(0);
  for (int o = 0; o < samples; ++o) {
    std::map<int, double> shares;
    // The linear step samples the enlarged picture at output pixel centres, as a texture filter does.
    auto add_linear = [&](int x, double share) {
      // With factor 2, 320 samples become 640. For an output of 480, sample 1 lies at 1.5 * 640 /
      // 480 - 0.5 = 1.5, halfway between enlarged samples 1 and 2, which are source samples 0 and
      // 1: 32/64 of each.
      double u = (x + 0.5) * enlarged / output_length - 0.5;
      double base = std::floor(u);
      double fraction = u - base;
      // At the last output of a 1:1 axis the second neighbour would lie one past the end; the
      // clamp keeps it inside, where its share is 0.
      int first = std::clamp(static_cast<int>(base), 0, enlarged - 1);
      int second = std::clamp(static_cast<int>(base) + 1, 0, enlarged - 1);
      // Dividing by the factor leads back from the enlarged sample to its source. Two neighbours
      // inside one block add up under one key and so become a single tap. The map also keeps the
      // taps in source order.
      shares[first / factor] += share * (1 - fraction);
      shares[second / factor] += share * fraction;
    };
    // A halved sample is the mean of two full-size outputs, each bringing half of its linear
    // shares.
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
      // A 1:1 axis has a neighbour of share 0 at each output. Keeping it as a tap would hide that
      // every output has a single source, and the quick paths would be lost.
      if (weight == 0) continue;
      taps_.push_back({static_cast<std::uint16_t>(source), weight});
      total += weight;
    }
    // With weights that add up to 64, a flat area keeps its exact value, as (64 * v + 32) >> 6 =
    // v. Three shares of a third would round to 21 each, 63 in all, and one would be raised to 22.
    // At least one tap exists here: the shares sum to 1 over at most four sources, so the largest
    // cannot round to 0.
    auto largest = std::max_element(taps_.begin() + static_cast<std::ptrdiff_t>(first_tap), taps_.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight = static_cast<std::uint16_t>(largest->weight + kWeightTotal - total);
    start_.push_back(static_cast<std::uint32_t>(taps_.size()));
  }
  // Each output has at least one tap, so a total equal to the number of outputs means exactly one
  // each.
  if (taps_.size() == static_cast<std::size_t>(samples)) {
    for (const Tap& tap : taps_) nearest_.push_back(tap.source);
    int run = samples / source_length;
    bool runs = samples % source_length == 0;
    // A remainder of 0 with samples present makes `run` at least 1, and `runs` is tested first, so
    // the division by `run` is never reached with 0.
    for (int o = 0; runs && o < samples; ++o) runs = nearest_[o] == o / run;
    if (runs) block_ = run;
    return;
  }
  // A single output with more than two taps empties the whole table, which sends callers to the
  // general loop. A lone tap is padded with its own source at weight 0, so the second lookup stays
  // a valid index.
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
    // Only the two chroma planes of yuv420 are halved. At 640 wide the luma repeats each pixel
    // twice and the chroma takes each pixel once, so both are plain runs.
    bool halve = format == PictureFormat::yuv420 && plane > 0;
    columns_.emplace_back(kScreenWidth, enlarged.width / kScreenWidth, width, halve);
    rows_.emplace_back(kScreenHeight, enlarged.height / kScreenHeight, height, halve);
    // Only a plane whose rows blend has to keep all its scaled source rows; the others are written
    // straight to the output.
    if (rows_.back().block() == 0)
      across_[plane].resize(static_cast<std::size_t>(kScreenHeight) * columns_.back().size());
  }
  full_block_ = columns_[0].block();
  sum_.resize(static_cast<std::size_t>(width));
  repeated_.resize(static_cast<std::size_t>(width));
  if (format == PictureFormat::bgr0)
    packed_planes_.resize(static_cast<std::size_t>(kPlanes) * width * height);
  const int bytes = av_image_get_buffer_size(pixel_format(format), width, height, kLineAlign);
  // Encoders may read a little past the last row, as they may in any frame's buffer.
  pictures_.reset(
      av_buffer_pool_init(static_cast<std::size_t>(bytes) + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
  if (pictures_ == nullptr) throw std::bad_alloc();
}

void ScreenScaler::load_palette(const Palette& palette) {
  // The flag is needed for the first call: a palette equal to the initial value of loaded_palette_
  // would otherwise be taken as loaded, with the tables never filled.
  if (palette_loaded_ && palette == loaded_palette_) return;
  loaded_palette_ = palette;
  palette_loaded_ = true;
  for (int i = 0; i < 256; ++i) {
    double r = vga_component_to_8bit(palette[i * 3]);
    double g = vga_component_to_8bit(palette[i * 3 + 1]);
    double b = vga_component_to_8bit(palette[i * 3 + 2]);
    std::array<std::uint8_t, kPlanes> values;
    if (format_ == PictureFormat::bgr0) {
      values = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)};
    } else {
      // Limited range: grey has no colour difference and gives chroma 128, and luma runs from 16
      // to 235. Pure blue at 255 gives 128 + 112 = 240 in the second value.
      double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      values = {clamp_to_byte(16 + luma * 219 / 255), clamp_to_byte(128 + (b - luma) / 1.8556 * 224 / 255),
                clamp_to_byte(128 + (r - luma) / 1.5748 * 224 / 255)};
    }
    // The same three values are kept in two forms: here by bit position, for shifts and
    // byte_means(), and below by memory order, so that a pixel can be stored whole on a machine of
    // either byte order.
    entries_[i] = values[0] | values[1] << 8 | values[2] << 16;
    const std::uint8_t pixel[4] = {values[0], values[1], values[2], 0};
    std::memcpy(&packed_[i], pixel, sizeof pixel);
  }
}

void ScreenScaler::look_up(const std::uint8_t* indices) {
  std::array<std::uint32_t, kScreenWidth> entries;
  for (int x = 0; x < kScreenWidth; ++x) entries[x] = entries_[indices[x]];
  for (int plane = 0; plane < kPlanes; ++plane) {
    for (int x = 0; x < kScreenWidth; ++x)
      lines_[plane][x] = static_cast<std::uint8_t>(entries[x] >> 8 * plane);
  }
}

// Tries the forms of the filter from the cheapest to the general one. The result has the plane's
// own width, which is half the picture's for yuv420 chroma.
void ScreenScaler::scale_across(int plane, const Line& line, std::uint8_t* row) {
  const AxisFilter& columns = columns_[plane];
  const int width = columns.size();
  if (columns.block() > 0) return repeat(columns.block(), line.data(), row);
  // Reached when the luma columns are whole runs but the halved ones are not, as with an odd run.
  // With run 3, pixels A and B repeat as AAABBB, and the pairs are AA, AB and BB.
  if (full_block_ > 0) {
    // Halved chroma of whole-multiple columns: the average of each pair of the repeated row, as the
    // filter's two taps of 32/64 give it.
    repeat(full_block_, line.data(), repeated_.data());
    return average_pairs(repeated_.data(), width, row);
  }
  if (const std::uint16_t* nearest = columns.nearest()) {
    for (int x = 0; x < width; ++x) row[x] = line[nearest[x]];
    return;
  }
  if (const AxisFilter::Tap* pairs = columns.pairs()) {
    for (int x = 0; x < width; ++x) {
      const AxisFilter::Tap* pair = pairs + 2 * x;
      row[x] = static_cast<std::uint8_t>(
          (pair[0].weight * line[pair[0].source] + pair[1].weight * line[pair[1].source] + kRounding) >>
          kWeightBits);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    unsigned sum = kRounding;
    for (const auto* tap = columns.begin(x); tap != columns.end(x); ++tap)
      sum += tap->weight * line[tap->source];
    row[x] = static_cast<std::uint8_t>(sum >> kWeightBits);
  }
}

// Reads across_, so convert() must have scaled every source row of the plane first.
void ScreenScaler::scale_down(int plane, std::uint8_t* out, int out_stride) {
  const AxisFilter& rows = rows_[plane];
  const int width = columns_[plane].size();
  auto across_row = [&](const AxisFilter::Tap* tap) {
    return across_[plane].data() + static_cast<std::ptrdiff_t>(tap->source) * width;
  };
  for (int y = 0; y < rows.size(); ++y) {
    std::uint8_t* target = out + static_cast<std::ptrdiff_t>(y) * out_stride;
    const auto* first = rows.begin(y);
    const auto taps = rows.end(y) - first;
    // A lone tap has the full weight of 64, so blending it would give the same bytes back.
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
      // Adds one source row at a time into sum_, starting from the rounding half. sum_ has the
      // full picture width, enough for the narrower chroma too.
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

// Needs run lengths above 0 on both axes. With run 3, source row 10 fills output row 30, which is
// then copied to rows 31 and 32.
void ScreenScaler::repeat_packed(const Frame& frame, AVFrame& picture) const {
  const int run = rows_[0].block();
  const auto row_bytes = static_cast<std::size_t>(width_) * 4;
  std::array<std::uint32_t, kScreenWidth> pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* indices = frame.data() + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) pixels[x] = packed_[indices[x]];
    std::uint8_t* first = picture.data[0] + static_cast<std::ptrdiff_t>(y) * run * picture.linesize[0];
    repeat(full_block_, pixels.data(), first);
    // Only the pixels are copied, not the padding up to linesize.
    for (int copy = 1; copy < run; ++copy) std::memcpy(first + copy * picture.linesize[0], first, row_bytes);
  }
}

bool ScreenScaler::at_screen_size() const {
  return format_ == PictureFormat::yuv420 && width_ == kScreenWidth && height_ == kScreenHeight;
}

// Uses entries_, so the frame's palette must be loaded already. An odd `first` would pair the
// wrong columns and shift the chroma.
void ScreenScaler::convert_pairs(const std::uint8_t* top, int pair, int first, int last,
                                 AVFrame& picture) const {
  const std::uint8_t* bottom = top + kScreenWidth;
  std::uint8_t* luma_top = picture.data[0] + static_cast<std::ptrdiff_t>(2 * pair) * picture.linesize[0];
  std::uint8_t* luma_bottom = luma_top + picture.linesize[0];
  std::uint8_t* cb = picture.data[1] + static_cast<std::ptrdiff_t>(pair) * picture.linesize[1];
  std::uint8_t* cr = picture.data[2] + static_cast<std::ptrdiff_t>(pair) * picture.linesize[2];
  for (int x = first; x < last; x += 2) {
    const std::uint32_t a = entries_[top[x]];
    const std::uint32_t b = entries_[top[x + 1]];
    const std::uint32_t c = entries_[bottom[x]];
    const std::uint32_t d = entries_[bottom[x + 1]];
    luma_top[x] = static_cast<std::uint8_t>(a);
    luma_top[x + 1] = static_cast<std::uint8_t>(b);
    luma_bottom[x] = static_cast<std::uint8_t>(c);
    luma_bottom[x + 1] = static_cast<std::uint8_t>(d);
    // Across first, then down, each rounded, as the filters of the other sizes do it.
    const std::uint32_t mean = byte_means(byte_means(a, b), byte_means(c, d));
    // The word averages all planes at once; its low byte, a mean of luma, is dropped. Rounding
    // twice shows: 0 and 1 over 0 and 0 gives 1 and 0, then 1, where one mean of all four would
    // give 0.
    cb[x / 2] = static_cast<std::uint8_t>(mean >> 8);
    cr[x / 2] = static_cast<std::uint8_t>(mean >> 16);
  }
}

// Each picture is addressed by its own linesize. Chroma has half the columns, hence `first` and
// the length are halved.
void ScreenScaler::copy_pairs(const AVFrame& from, int pair, int first, int last, AVFrame& picture) {
  for (int row = 2 * pair; row < 2 * pair + 2; ++row) {
    std::memcpy(picture.data[0] + static_cast<std::ptrdiff_t>(row) * picture.linesize[0] + first,
                from.data[0] + static_cast<std::ptrdiff_t>(row) * from.linesize[0] + first,
                static_cast<std::size_t>(last - first));
  }
  for (int plane = 1; plane < kPlanes; ++plane) {
    std::memcpy(picture.data[plane] + static_cast<std::ptrdiff_t>(pair) * picture.linesize[plane] + first / 2,
                from.data[plane] + static_cast<std::ptrdiff_t>(pair) * from.linesize[plane] + first / 2,
                static_cast<std::size_t>(last - first) / 2);
  }
}

void ScreenScaler::convert_changes(const Frame& frame, const Palette& palette, const Frame& before,
                                   const Palette& before_palette, const AVFrame& before_picture,
                                   AVFrame& picture) {
  // A new palette can alter pixels whose indices stayed the same, so comparing indices is enough
  // only under an equal palette.
  if (!at_screen_size() || palette != before_palette) return convert(frame, palette, picture);
  // The tables may hold another palette from a convert() in between, even though these two screens
  // share theirs.
  load_palette(palette);
  for (int pair = 0; pair < kScreenHeight / 2; ++pair) {
    const std::uint8_t* top = frame.data() + 2 * pair * kScreenWidth;
    const std::uint8_t* old = before.data() + 2 * pair * kScreenWidth;
    // Both rows count, because a change in either one alters the chroma they share.
    auto unchanged = [&](int x) {
      return std::memcmp(top + x, old + x, kChangeBlock) == 0 &&
             std::memcmp(top + kScreenWidth + x, old + kScreenWidth + x, kChangeBlock) == 0;
    };
    // Runs of blocks alike, so that an untouched row pair is one copy; each block is compared once.
    bool same = unchanged(0);
    // If blocks 0 and 1 are unchanged and block 2 is not, `last` stops at 32, columns 0 to 31 are
    // copied, and `next` carries block 2's result into the following run.
    for (int first = 0; first < kScreenWidth;) {
      int last = first + kChangeBlock;
      bool next = same;
      while (last < kScreenWidth && (next = unchanged(last)) == same) last += kChangeBlock;
      if (same) {
        copy_pairs(before_picture, pair, first, last, picture);
      } else {
        convert_pairs(top, pair, first, last, picture);
      }
      first = last;
      same = next;
    }
  }
}

void FreeFrame::operator()(AVFrame* frame) const { av_frame_free(&frame); }

// Uninit only marks the pool for freeing; its memory stays until the last buffer is returned, so
// pictures may outlive the scaler.
void ScreenScaler::FreePool::operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }

// The pixels are not cleared and may be those of an earlier picture, so whoever converts into it
// has to write them all. If a step throws, the unique_ptr releases the frame and any buffer it
// holds.
Picture ScreenScaler::new_picture() const {
  Picture picture(av_frame_alloc());
  if (picture == nullptr) throw std::bad_alloc();
  picture->format = pixel_format(format_);
  picture->width = width_;
  picture->height = height_;
  picture->buf[0] = av_buffer_pool_get(pictures_.get());
  if (picture->buf[0] == nullptr ||
      av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data,
                           static_cast<AVPixelFormat>(picture->format), width_, height_, kLineAlign) < 0)
    throw std::bad_alloc();
  return picture;
}

// Takes the direct routes first: row pairs at the screen's size, whole pixels for bgr0 in whole
// multiples. Otherwise each plane is scaled on its own, across while reading the frame and then
// down where rows blend.
void ScreenScaler::convert(const Frame& frame, const Palette& palette, AVFrame& picture) {
  load_palette(palette);
  if (at_screen_size()) {
    for (int pair = 0; pair < kScreenHeight / 2; ++pair)
      convert_pairs(frame.data() + 2 * pair * kScreenWidth, pair, 0, kScreenWidth, picture);
    return;
  }
  const bool yuv = format_ == PictureFormat::yuv420;
  if (!yuv && full_block_ > 0 && rows_[0].block() > 0) return repeat_packed(frame, picture);
  const std::size_t plane_size = static_cast<std::size_t>(width_) * height_;
  std::array<std::uint8_t*, kPlanes> out;
  std::array<int, kPlanes> stride;
  for (int plane = 0; plane < kPlanes; ++plane) {
    // yuv420 planes are written in place; bgr0 has no separate planes in the picture, so they are
    // built one after another in packed_planes_ and interleaved at the end.
    out[plane] = yuv ? picture.data[plane] : packed_planes_.data() + plane * plane_size;
    stride[plane] = yuv ? picture.linesize[plane] : width_;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    look_up(frame.data() + y * kScreenWidth);
    for (int plane = 0; plane < kPlanes; ++plane) {
      const int width = columns_[plane].size();
      const int run = rows_[plane].block();
      // Rows that blend wait in across_, since an output row may need source rows not yet read.
      if (run == 0) {
        scale_across(plane, lines_[plane], across_[plane].data() + static_cast<std::ptrdiff_t>(y) * width);
        continue;
      }
      // Straight into the first output row of the block, then copied down it.
      std::uint8_t* first = out[plane] + static_cast<std::ptrdiff_t>(y) * run * stride[plane];
      scale_across(plane, lines_[plane], first);
      for (int copy = 1; copy < run; ++copy)
        std::memcpy(first + copy * stride[plane], first, static_cast<std::size_t>(width));
    }
  }
  for (int plane = 0; plane < kPlanes; ++plane) {
    if (rows_[plane].block() == 0) scale_down(plane, out[plane], stride[plane]);
  }
  if (yuv) return;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = picture.data[0] + static_cast<std::ptrdiff_t>(y) * picture.linesize[0];
    std::size_t at = static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x, ++at) {
      // Planes 0, 1 and 2 hold blue, green and red, as load_palette() ordered them, which is the
      // byte order of bgr0.
      for (int plane = 0; plane < kPlanes; ++plane)
        row[x * 4 + plane] = packed_planes_[plane * plane_size + at];
      row[x * 4 + 3] = 0;
    }
  }
}

}  // namespace demo3
