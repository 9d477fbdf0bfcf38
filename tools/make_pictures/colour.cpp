// Colour blending and palette ramps.
#include "colour.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Rgb to_rgb6(Colour c) {
  auto component = [](double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 63.0));
  };
  return {component(c.r), component(c.g), component(c.b)};
}

int Ramp::index(double t) const {
  const int last = size() - 1;
  const int i = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * last));
  return entries[static_cast<std::size_t>(i)];
}

int Ramp::dithered(double t, int x, int y) const {
  return index(t + bayer(x, y) / (size() - 1));
}

Ramp contiguous(int first, int count) {
  Ramp ramp;
  for (int i = 0; i < count; ++i) ramp.entries.push_back(first + i);
  return ramp;
}

Ramp skipping_multiples(int first, int last, int step) {
  Ramp ramp;
  for (int i = first; i <= last; ++i) {
    if (i % step != 0) ramp.entries.push_back(i);
  }
  return ramp;
}

Ramp stepping(int first, int last, int step) {
  Ramp ramp;
  for (int i = first; i <= last; i += step) ramp.entries.push_back(i);
  return ramp;
}

void paint(Palette& palette, const Ramp& ramp, std::initializer_list<Colour> stops) {
  const std::vector<Colour> s(stops);
  const int n = ramp.size();
  for (int i = 0; i < n; ++i) {
    const double pos = n == 1 ? 0.0 : static_cast<double>(i) * (s.size() - 1) / (n - 1);
    const auto seg = std::min(static_cast<std::size_t>(pos), s.size() - 2);
    palette[static_cast<std::size_t>(ramp.entries[static_cast<std::size_t>(i)])] =
        to_rgb6(mix(s[seg], s[seg + 1], pos - static_cast<double>(seg)));
  }
}

double bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (kMatrix[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

}  // namespace pictures
