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

// The logos' five values, multiples of 16 from 144 to 208. Added to the plasma's ramp they move it on
// by a little over half its length, which lights the dark stretches and dims the yellow ones; added
// again and again over the starfield they only ever reach multiples of 16, which the earth's palette
// keeps for them; as signed bytes they are -112..-48, so halved over the third teddy picture they fall
// on 200..232, which that palette keeps as a bright ramp.
namespace logo_tone {
inline constexpr int kOutline = 144;
inline constexpr int kShade = 160;
inline constexpr int kFaceLow = 176;
inline constexpr int kFace = 192;
inline constexpr int kHighlight = 208;
}  // namespace logo_tone

Picture make_sheet();

// Lays the sheet's rectangle over the picture at (x, y) as the third picture's overlay does: each
// non-zero value, taken as a signed byte, is halved toward zero and replaces the pixel below.
void draw_halved(Picture& target, const Picture& sheet, SheetRect rect, int x, int y);

}  // namespace pictures
