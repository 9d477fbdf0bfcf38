// Colour blending and palette ramps.
#include "colour.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace pictures {

namespace {

struct Lab {
  double l, a, b;
};

Lab to_lab(Lch c) {
  const double h = c.h * std::numbers::pi / 180;
  return {c.l, c.c * std::cos(h), c.c * std::sin(h)};
}

double gamma_encode(double linear) {
  // Negative channels, from colours the screen cannot show, take the linear branch, so pow gets
  // only positive values.
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

Colour from_lab(Lab c) {
  const auto inverse_f = [](double t) {
    return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
  };
  const double fy = (c.l + 16) / 116;
  const double x = 0.95047 * inverse_f(fy + c.a / 500), y = inverse_f(fy),
               z = 1.08883 * inverse_f(fy - c.b / 200);
  const auto channel = [](double v) { return std::clamp(gamma_encode(v), 0.0, 1.0); };
  return {channel(3.2406 * x - 1.5372 * y - 0.4986 * z), channel(-0.9689 * x + 1.8758 * y + 0.0415 * z),
          channel(0.0557 * x - 0.2040 * y + 1.0570 * z)};
}

// Calls blend(entry, stop, t) for each entry of the ramp: it lies t of the way from that stop to the next.
void for_each_blend(const Ramp& ramp, std::size_t stops,
                    const std::function<void(int, std::size_t, double)>& blend) {
  const int n = ramp.size();
  for (int i = 0; i < n; ++i) {
    const double pos = n == 1 ? 0.0 : static_cast<double>(i) * static_cast<double>(stops - 1) / (n - 1);
    // The last entry falls on the last stop, so it is held to the final segment with t = 1. With 7
    // entries and 4 stops, entry 3 has pos 1.5 and mixes stops 1 and 2 evenly; entry 6 has pos 3
    // and stays in segment 2. There must be at least two stops, as stops - 2 is unsigned.
    const auto seg = std::min(static_cast<std::size_t>(pos), stops - 2);
    blend(ramp.entries[static_cast<std::size_t>(i)], seg, pos - static_cast<double>(seg));
  }
}

}  // namespace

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

// Dividing by size() - 1 turns the threshold into a shift of less than half an entry either way.
int Ramp::dithered(double t, int x, int y) const { return index(t + bayer(x, y) / (size() - 1)); }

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

Colour from_lch(Lch c) { return from_lab(to_lab(c)); }

void paint(Palette& palette, const Ramp& ramp, std::initializer_list<Colour> stops) {
  const std::vector<Colour> s(stops);
  for_each_blend(ramp, s.size(), [&](int entry, std::size_t seg, double t) {
    palette[static_cast<std::size_t>(entry)] = to_rgb6(mix(s[seg], s[seg + 1], t));
  });
}

void paint(Palette& palette, const Ramp& ramp, std::initializer_list<Lch> stops) {
  // Blending a and b as coordinates takes the hue straight across between two stops, not round the
  // wheel, so chroma dips between distant hues.
  std::vector<Lab> s;
  for (const Lch& stop : stops) s.push_back(to_lab(stop));
  for_each_blend(ramp, s.size(), [&](int entry, std::size_t seg, double t) {
    const Lab& a = s[seg];
    const Lab& b = s[seg + 1];
    palette[static_cast<std::size_t>(entry)] =
        to_rgb6(from_lab({a.l + (b.l - a.l) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t}));
  });
}

double bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The half step centres the sixteen thresholds on zero, from -0.46875 to 0.46875, so the dither
  // adds no overall brightness.
  return (kMatrix[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

}  // namespace pictures
