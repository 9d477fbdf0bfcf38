// Colours in 0..1 and the palette ramps built from them: runs of entries that blend smoothly from shade to
// shade.
#pragma once

#include <initializer_list>
#include <vector>

#include "picture.h"

namespace pictures {

struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, double t);
// 8-bit style hex notation reads best in the palette tables: 0xRRGGBB.
Colour hex(unsigned rgb);
Rgb to_rgb6(Colour c);

// A colour given by CIE lightness L* (0..100), chroma C* and hue angle h in degrees (D65), clipped
// to what the screen shows. Stops in these terms keep a ramp's lightness even while its hue drifts.
struct Lch {
  double l = 0, c = 0, h = 0;
};
Colour from_lch(Lch c);

// A run of palette entries; index(t) picks the shade for t in 0..1 (clamped).
struct Ramp {
  std::vector<int> entries;

  int index(double t) const;
  // The shade for t with a 4x4 ordered dither of about one entry, for a pixel-art finish.
  int dithered(double t, int x, int y) const;
  int size() const { return static_cast<int>(entries.size()); }
};

// Entries first..first+count-1.
Ramp contiguous(int first, int count);
// Entries first..last except the multiples of `step` (kept free for other uses).
Ramp skipping_multiples(int first, int last, int step);
// Fills the ramp's entries with colours blended evenly through the stops.
void paint(Palette& palette, const Ramp& ramp, std::initializer_list<Colour> stops);
// The same through stops given in L*C*h, blended in CIELAB: lightness changes evenly between stops.
void paint(Palette& palette, const Ramp& ramp, std::initializer_list<Lch> stops);

// The ordered-dither threshold of pixel (x, y), in -0.5..0.5.
double bayer(int x, int y);

}  // namespace pictures
