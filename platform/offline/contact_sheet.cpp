// The contact sheet: the pictures scaled to 4:3 as the window scales them, each labelled with its
// order position and the time it began in the show's own pixel font.
#include "platform/offline/contact_sheet.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/common/retrace.h"
#include "platform/offline/frame_dump.h"
#include "platform/offline/screen_scaler.h"
#include "tools/common/pixel_font.h"

namespace demo3 {
namespace {

// Follows the show through its polls, palette changes and presents, keeps one screen from the
// middle of each position's first visit, and lays these out as an RGB grid. A palette change or a
// present first brings the samples up to its tick and only then alters the screen, so earlier
// ticks keep what stood before. A poll that answers another position, or finish(), ends the visit
// and turns its samples into one shot. Calls must come in tick order, with finish() before
// write(), or the last visit is missing.
constexpr std::uint8_t kBackground = 24;
constexpr std::uint8_t kLabelInk = 200;

}  // namespace

std::string ContactSheet::label(int position, std::int64_t start_tick) {
  // Rounded to a tenth before it is split, so that 59.96 s reads 1:00.0 rather than 0:60.0.
  const std::int64_t tenths = (start_tick * 10'000 + kRetraceTicksPer1000s / 2) / kRetraceTicksPer1000s;
  char text[48];
  // For 75.4 s, tenths is 754: 754 / 600 gives 1 minute, 75 % 60 gives 15 seconds and 754 % 10
  // gives 4, so the label ends in 1:15.4.
  std::snprintf(text, sizeof text, "%d  %lld:%02lld.%lld", position, static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

void ContactSheet::position_polled(int position, std::int64_t tick) {
  if (position == visiting_) return;
  end_visit(tick);
  if (position < 0) return;
  if (static_cast<std::size_t>(position) >= seen_.size())
    seen_.resize(static_cast<std::size_t>(position) + 1);
  // A position seen before starts no visit: visiting_ stays -1 after end_visit(), so nothing is
  // sampled until a new position comes.
  if (seen_[static_cast<std::size_t>(position)]) return;
  seen_[static_cast<std::size_t>(position)] = true;
  visiting_ = position;
  visit_start_ = tick;
  stride_ = 1;
  next_sample_ = tick;
}

void ContactSheet::palette_set(std::int64_t tick, const Palette& palette) {
  advance_to(tick);
  screen_.palette = palette;
}

void ContactSheet::presented(std::int64_t tick, const Frame& frame) {
  advance_to(tick);
  screen_.frame = frame;
}

void ContactSheet::finish(std::int64_t end_tick) { end_visit(end_tick); }

void ContactSheet::advance_to(std::int64_t tick) {
  if (visiting_ < 0) return;
  for (; next_sample_ < tick; next_sample_ += stride_) {
    // Sample k stands for the tick visit_start_ + k * stride_. With 64 taken at stride 1, those at
    // 0, 2, ... 62 move into the first 32 slots and the stride becomes 2; the next sample, at 64,
    // then lands in slot 32 and the rule still holds.
    if (samples_.size() == kSamples) {
      for (std::size_t i = 1; i < kSamples / 2; ++i) samples_[i] = std::move(samples_[2 * i]);
      samples_.resize(kSamples / 2);
      stride_ *= 2;
    }
    samples_.push_back(screen_);
  }
}

void ContactSheet::end_visit(std::int64_t end_tick) {
  if (visiting_ < 0) return;
  advance_to(end_tick);
  // The sample nearest the middle; a visit that ended in the tick it began shows the screen as it is.
  Screen shown = screen_;
  if (!samples_.empty()) {
    // Counted from the visit's start. A visit of 100 ticks ends with stride 2 and 50 samples:
    // middle is 50, nearest is (50 + 1) / 2 = 25, and sample 25 was taken at tick 50.
    const std::int64_t middle = (end_tick - visit_start_) / 2;
    const auto nearest = static_cast<std::size_t>((middle + stride_ / 2) / stride_);
    shown = std::move(samples_[std::min(nearest, samples_.size() - 1)]);
  }
  shots_.push_back({visiting_, visit_start_, std::move(shown)});
  samples_.clear();
  visiting_ = -1;
}

std::vector<std::uint8_t> ContactSheet::draw(int& width, int& height) const {
  std::vector<Shot> in_order = shots_;
  // Shots are stored in the order of the first visits, which differs from position order when the
  // show jumps.
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](const Shot& a, const Shot& b) { return a.position < b.position; });
  const int shots = static_cast<int>(in_order.size());
  // Rounds up, so 7 shots take (7 + 5) / 6 = 2 rows.
  const int rows = (shots + kColumns - 1) / kColumns;
  width = kGap + kColumns * (kCellWidth + kGap);
  height = kGap + rows * (kCellHeight + kLabelHeight + kGap);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, kBackground);
  // Swaps the scaler's blue-first bytes into RGB order; x and y must lie inside the sheet.
  auto put = [&](int x, int y, const std::uint8_t* bgr) {
    std::uint8_t* pixel = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    pixel[0] = bgr[2];
    pixel[1] = bgr[1];
    pixel[2] = bgr[0];
  };
  ScreenScaler scaler(kCellWidth, kCellHeight, PictureFormat::bgr0);
  Picture picture = scaler.new_picture();
  const std::uint8_t ink[3] = {kLabelInk, kLabelInk, kLabelInk};
  for (int i = 0; i < shots; ++i) {
    const Shot& shot = in_order[static_cast<std::size_t>(i)];
    const int left = kGap + i % kColumns * (kCellWidth + kGap);
    const int top = kGap + i / kColumns * (kCellHeight + kLabelHeight + kGap);
    scaler.convert(shot.screen.frame, shot.screen.palette, *picture);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x)
        put(left + x, top + y, picture->data[0] + y * picture->linesize[0] + x * 4);
    }
    const pictures::Mask label = pictures::text_mask(ContactSheet::label(shot.position, shot.start_tick));
    const int label_left = left + 2;
    const int label_top = top + kCellHeight + (kLabelHeight - label.height * kLabelScale) / 2;
    for (int y = 0; y < label.height * kLabelScale; ++y) {
      for (int x = 0; x < label.width * kLabelScale; ++x) {
        if (label.get(x / kLabelScale, y / kLabelScale)) put(label_left + x, label_top + y, ink);
      }
    }
  }
  return rgb;
}

bool ContactSheet::write(const std::filesystem::path& path, std::string& error) const {
  if (shots_.empty()) {
    error = "the show presented nothing";
    return false;
  }
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb = draw(width, height);
  return write_rgb_png(path, width, height, rgb, error);
}

}  // namespace demo3
