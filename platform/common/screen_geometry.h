// Where the 320x200 frame lands in a window or a video picture: the 4:3 picture rectangle, the integer
// upscale that keeps pixels crisp before the final smooth scaling, the window's first size.
#pragma once

#include <cstdint>

namespace demo3 {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest 4:3 rectangle that fits the output, centred; the rest is border.
Rect picture_rect(Size output);

// The size of the nearest-neighbour copy of the frame: the smallest whole multiple of 320 and of 200
// that covers the picture rectangle, so that the final linear step only shrinks.
Size upscale_size(Size picture);

// The largest multiple of 320x240 that fits the desktop's usable area; 320x240 when nothing fits.
Size first_window_size(Size usable_desktop);

}  // namespace demo3
