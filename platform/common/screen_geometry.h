// Where the 320x200 frame lands in a window or a video picture: the picture rectangle, the integer
// upscale that keeps pixels sharp-edged before the final smooth scaling, the window's first size.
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

// How the frame fills the output. At 4:3, as a VGA monitor showed it: a whole multiple of 320x200,
// then smoothed to the rectangle, so pixels between multiples have soft edges. Pixel-perfect: the
// largest whole multiple that fits, square pixels and nothing smoothed (16:10, not 4:3).
enum class Scaling { four_thirds, pixel_perfect };

// The picture's rectangle in the output, centred; the rest is border. At 4:3 it is the largest 4:3
// rectangle that fits. Pixel-perfect it is 320N x 200N for the largest N that fits, up to the
// largest upscale, so that upscale_size gives the rectangle itself; where not even 320x200 fits, it
// is the 4:3 one.
Rect picture_rect(Size output, Scaling scaling = Scaling::four_thirds);

// The size of the nearest-neighbour copy of the frame: the smallest whole multiple of 320 and of 200
// that covers the picture rectangle, so that the final linear step only shrinks.
Size upscale_size(Size picture);

// The largest multiple of 320x240 that fits the desktop's usable area; 320x240 when nothing fits.
Size first_window_size(Size usable_desktop);

}  // namespace demo3
