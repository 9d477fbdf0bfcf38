#include "image/pcx.h"
namespace demo3 {
void decode_pcx_pixels(std::span<const std::uint8_t>, Frame&) {}
void decode_pcx_palette(std::span<const std::uint8_t>, Palette&) {}
void loadpcx(Demo&, std::string_view, Frame&) {}
void loadpal(Demo&, std::string_view, Palette&) {}
}  // namespace demo3
