// The captured screen as the window shows it: through the palette, nearest-neighbour x4 to 1280x800,
// then bilinear to 1280x960 for square pixels at 4:3, as 4:2:0 YUV (BT.709, limited range).
#pragma once

#include "platform/platform.h"

struct AVFrame;
struct SwsContext;

namespace demo3 {

class ScreenScaler {
 public:
  static constexpr int kScale = 4;
  static constexpr int kWidth = kScreenWidth * kScale;
  static constexpr int kHeight = kWidth * 3 / 4;

  ScreenScaler();
  ScreenScaler(const ScreenScaler&) = delete;
  ScreenScaler& operator=(const ScreenScaler&) = delete;
  ~ScreenScaler();
  // False when libswscale could not set up the conversion.
  bool ready() const { return sws_ != nullptr && blown_up_ != nullptr; }

  // Fills a yuv420p frame of kWidth x kHeight; false when libswscale fails.
  bool convert(const Frame& frame, const Palette& palette, AVFrame& yuv);

 private:
  SwsContext* sws_ = nullptr;
  AVFrame* blown_up_ = nullptr;  // the x4 picture in RGB, kWidth x kScreenHeight * kScale
};

}  // namespace demo3
