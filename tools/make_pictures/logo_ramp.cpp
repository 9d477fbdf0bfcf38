// The logo ramp: deep violet through ember and gold to white, so halved outlines stay dark and faces shine.
#include "logo_ramp.h"

namespace pictures {

void paint_logo_ramp(Palette& palette) {
  paint(palette, contiguous(kLogoRampFirst, kLogoRampLast - kLogoRampFirst + 1),
        {hex(0x1A0830), hex(0x3A0F52), hex(0xA02848), hex(0xF07830), hex(0xFFC840), hex(0xFFF0A0),
         hex(0xFFFFFF)});
}

int halved(int value) { return static_cast<std::uint8_t>(static_cast<std::int8_t>(value) / 2); }

Rgb logo_colour(int index) {
  if (index < kLogoRampFirst) return {};
  if (index > kLogoRampLast) return {63, 63, 63};
  Palette palette{};
  paint_logo_ramp(palette);
  return palette[static_cast<std::size_t>(index)];
}

}  // namespace pictures
