// The window's icon: the desktop icon's pixels, drawn from the title logo at build time and built into
// the program (tools/make_icon --source), so every window shows it wherever the program runs from.
#pragma once

#include <cstdint>

namespace demo3 {

struct IconPixels {
  int width = 0;
  int height = 0;
  const std::uint8_t* rgb = nullptr;  // three bytes per pixel, row after row
};

extern const IconPixels kWindowIcon;

}  // namespace demo3
