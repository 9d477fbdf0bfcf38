// The scaling arithmetic of the window, kept free of SDL so that it can be checked on its own.
#include "platform/common/screen_geometry.h"

#include <algorithm>

#include "platform/platform.h"

namespace demo3 {
namespace {

// Render targets beyond this are refused by many drivers; the linear step covers the rest.
constexpr int kMaxUpscaleFactor = 16;

int factor_covering(int length, int unit) {
  return std::clamp((length + unit - 1) / unit, 1, kMaxUpscaleFactor);
}

}  // namespace

Rect picture_rect(Size output, Scaling scaling) {
  if (scaling == Scaling::pixel_perfect) {
    int factor = std::min({output.width / kScreenWidth, output.height / kScreenHeight, kMaxUpscaleFactor});
    if (factor >= 1) {
      int width = kScreenWidth * factor;
      int height = kScreenHeight * factor;
      return {(output.width - width) / 2, (output.height - height) / 2, width, height};
    }
  }
  int width = output.width;
  int height = output.height;
  // Compare width:height with 4:3 exactly in integers; the longer side is cut to the ratio.
  if (width * 3 > height * 4) {
    width = (height * 4 + 1) / 3;
  } else {
    height = (width * 3 + 2) / 4;
  }
  return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Size upscale_size(Size picture) {
  return {kScreenWidth * factor_covering(picture.width, kScreenWidth),
          kScreenHeight * factor_covering(picture.height, kScreenHeight)};
}

Size first_window_size(Size usable_desktop) {
  constexpr int kUnitWidth = 320;
  constexpr int kUnitHeight = 240;
  int factor = std::max(1, std::min(usable_desktop.width / kUnitWidth, usable_desktop.height / kUnitHeight));
  return {kUnitWidth * factor, kUnitHeight * factor};
}

}  // namespace demo3
