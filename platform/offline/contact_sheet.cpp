// The contact sheet: the pictures scaled to 4:3 as the window scales them, each labelled with its
// order position and time in the show's own pixel font.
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

constexpr std::uint8_t kBackground = 24;
constexpr std::uint8_t kLabelInk = 200;
constexpr int kLabelScale = 2;

std::string label_of(int position, std::int64_t tick) {
  double seconds = static_cast<double>(tick) * 1000 / kRetraceTicksPer1000s;
  char text[48];
  std::snprintf(text, sizeof text, "%d  %d:%04.1f", position, static_cast<int>(seconds) / 60,
                seconds - 60 * (static_cast<int>(seconds) / 60));
  return text;
}

}  // namespace

ContactSheet::ContactSheet()
    : screen_([this](std::int64_t tick, const Frame& frame, const Palette& palette) {
        if (tick == shot_tick_) shots_.push_back({shot_position_, tick, frame, palette});
      }) {}

void ContactSheet::position_polled(int position) {
  if (position < 0) return;
  if (static_cast<std::size_t>(position) >= seen_.size())
    seen_.resize(static_cast<std::size_t>(position) + 1);
  if (seen_[static_cast<std::size_t>(position)]) return;
  seen_[static_cast<std::size_t>(position)] = true;
  if (waiting_position_ >= 0) take_current(waiting_position_, tick_);
  waiting_position_ = position;
}

void ContactSheet::palette_set(std::int64_t tick, const Palette& palette) {
  tick_ = tick;
  palette_ = palette;
  screen_.palette_set(tick, palette);
}

void ContactSheet::presented(std::int64_t tick, const Frame& frame) {
  tick_ = tick;
  frame_ = frame;
  screen_.presented(tick, frame);
  if (waiting_position_ < 0) return;
  shot_position_ = waiting_position_;
  shot_tick_ = tick;
  waiting_position_ = -1;
}

void ContactSheet::finish(std::int64_t end_tick) {
  screen_.finish(end_tick);
  if (waiting_position_ >= 0) take_current(waiting_position_, tick_);
  waiting_position_ = -1;
}

void ContactSheet::take_current(int position, std::int64_t tick) {
  shots_.push_back({position, tick, frame_, palette_});
}

std::vector<std::uint8_t> ContactSheet::draw(int& width, int& height) const {
  // A position that never presented is taken before the tick of the one before it is over.
  std::vector<Shot> in_order = shots_;
  std::stable_sort(in_order.begin(), in_order.end(),
                   [](const Shot& a, const Shot& b) { return a.position < b.position; });
  const int shots = static_cast<int>(in_order.size());
  const int rows = (shots + kColumns - 1) / kColumns;
  width = kGap + kColumns * (kCellWidth + kGap);
  height = kGap + rows * (kCellHeight + kLabelHeight + kGap);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, kBackground);
  auto put = [&](int x, int y, const std::uint8_t* bgr) {
    std::uint8_t* pixel = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    pixel[0] = bgr[2];
    pixel[1] = bgr[1];
    pixel[2] = bgr[0];
  };
  ScreenScaler scaler(kCellWidth, kCellHeight, PictureFormat::kBgr0);
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> picture(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
  picture->format = AV_PIX_FMT_BGR0;
  picture->width = kCellWidth;
  picture->height = kCellHeight;
  if (av_frame_get_buffer(picture.get(), 0) < 0) throw std::bad_alloc();
  const std::uint8_t ink[3] = {kLabelInk, kLabelInk, kLabelInk};
  for (int i = 0; i < shots; ++i) {
    const Shot& shot = in_order[static_cast<std::size_t>(i)];
    const int left = kGap + i % kColumns * (kCellWidth + kGap);
    const int top = kGap + i / kColumns * (kCellHeight + kLabelHeight + kGap);
    scaler.convert(shot.frame, shot.palette, *picture);
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x)
        put(left + x, top + y, picture->data[0] + y * picture->linesize[0] + x * 4);
    }
    const pictures::Mask label = pictures::text_mask(label_of(shot.position, shot.tick));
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
