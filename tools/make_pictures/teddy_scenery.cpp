// The teddy scenes' shared helpers.
#include "teddy_scenery.h"

#include <algorithm>

namespace pictures::scenery {

TeddyColours teddy_colours(const Ramp& ribbon, int glint, const Ramp& dark) {
  return {kFur, kMuzzle, dark, ribbon, kOutline, glint};
}

// Rows outside the picture are clipped, so callers may overshoot. Each pixel is written only after
// its callback returns, so the callback can hand back p.at(x, y) to leave it unchanged.
void fill_rows(Picture& p, int y0, int y1, const std::function<int(int, int)>& pixel) {
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
    for (int x = 0; x < kWidth; ++x) p.at(x, y) = static_cast<std::uint8_t>(pixel(x, y));
  }
}

// Finds each pixel's place in the ramp and steps it towards the front, stopping at the first
// entry, so the ramp must run dark to light. With a bayer term of 0 the step is 9 entries at the
// centre and 1 at the rim.
void ground_shadow(Picture& p, const Ellipse& e, const Ramp& ramp) {
  fill_ellipse(p, e, [&](const ShapePoint& s) {
    const auto& en = ramp.entries;
    const auto it = std::find(en.begin(), en.end(), p.at(s.x, s.y));
    if (it == en.end()) return -1;
    const int depth = static_cast<int>((1 - s.u * s.u - s.v * s.v) * 8 + bayer(s.x, s.y) * 2 + 1);
    return en[static_cast<std::size_t>(std::max<long>(0, (it - en.begin()) - depth))];
  });
}

}  // namespace pictures::scenery
