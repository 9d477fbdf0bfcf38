// "KIVI.PCX", the bitmap sheet: four logos in fixed rectangles, their pixel values meant as offsets.
#pragma once

#include "picture.h"

namespace pictures {

struct SheetRect {
  int x, y, width, height;
};

inline constexpr SheetRect kMakersRect{1, 1, 215, 37};
inline constexpr SheetRect kPresentsRect{1, 39, 208, 51};
inline constexpr SheetRect kAssemblyRect{1, 92, 285, 16};
inline constexpr SheetRect kPitihanRect{1, 110, 241, 25};

// A logo's values by the part of its letters they draw.
struct LogoTones {
  int outline, shade, face_low, face, highlight;
};

// Over the plasma, whose ramp palette repeats every 256 entries, a face half the ramp on from the
// plasma beneath shows its opposite (yellow over black, black over yellow, pale over red), so the
// letters stand out from every plasma colour; the outline, a little behind the plasma, keeps them
// apart. Halved over the third teddy picture, the title's faces and outline fall on 192 and 239, the
// two ends of that palette's bright ramp: dark letters outlined in white. The shade, below 128, is
// drawn only in bevelled (larger) logos, which are never halved.
inline constexpr LogoTones kPlasmaTones{222, 112, 128, 128, 144};
// Added again and again over the starfield, a value of 2d walks the earth's wheel of hues on the even
// entries d steps a frame. Twice an odd number, each meets space's black only once in 128 frames, and
// small, each turns at most 3/128 of the wheel a frame: the outline and the lower face one way, the
// upper face the other. Halved over the third teddy picture they fall on 3, 1 and 255, which that
// picture paints in its bright ramp's colours.
inline constexpr LogoTones kCyclingTones{6, 2, 2, 254, 254};

Picture make_sheet();

// Lays the sheet's rectangle over the picture at (x, y) as the third picture's overlay does: each
// non-zero value, taken as a signed byte, is halved toward zero and replaces the pixel below.
void draw_halved(Picture& target, const Picture& sheet, SheetRect rect, int x, int y);

}  // namespace pictures
