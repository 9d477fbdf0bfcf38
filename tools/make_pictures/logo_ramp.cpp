// The logo ramp: deep violet through ember and gold to white, so halved outlines stay dark and faces shine.
#include "logo_ramp.h"

#include "sheet.h"

namespace pictures {

namespace {

// The starfield logo's values are small steps round the earth's wheel, so their halves lie far from the
// ramp; each borrows the ramp's colour at an entry: an ember outline round gold letters, paler above.
struct Borrowed {
  int value, ramp_entry;
};
constexpr Borrowed kStarfieldLogo[] = {{kCyclingTones.outline, 200},
                                       {kCyclingTones.shade, 216},
                                       {kCyclingTones.face_low, 216},
                                       {kCyclingTones.face, 232},
                                       {kCyclingTones.highlight, 232}};

}  // namespace

void paint_logo_ramp(Palette& palette) {
  paint(palette, contiguous(kLogoRampFirst, kLogoRampLast - kLogoRampFirst + 1),
        {hex(0x1A0830), hex(0x3A0F52), hex(0xA02848), hex(0xF07830), hex(0xFFC840), hex(0xFFF0A0),
         hex(0xFFFFFF)});
  for (const Borrowed& b : kStarfieldLogo)
    palette[static_cast<std::size_t>(halved(b.value))] = palette[static_cast<std::size_t>(b.ramp_entry)];
}

int halved(int value) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(value) / 2); }

Rgb logo_colour(int index) {
  Palette palette{};
  for (int i = kLogoRampLast + 1; i < 256; ++i) palette[static_cast<std::size_t>(i)] = {63, 63, 63};
  paint_logo_ramp(palette);
  return palette[static_cast<std::size_t>(index)];
}

}  // namespace pictures
