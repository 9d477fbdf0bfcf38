#include "image/credits.h"
namespace demo3 {
void build_font_strip(Demo&) {}
void font(const std::vector<std::uint8_t>&, Frame&, int, int, std::uint8_t) {}
void string(const std::vector<std::uint8_t>&, Frame&, int, int, std::string_view) {}
void credits_scene(Demo&) {}
}  // namespace demo3
