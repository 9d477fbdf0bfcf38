// Shape filling by testing every pixel of the shape's bounding box at its centre.
#include "shapes.h"

namespace pictures {

namespace {

// Ellipses and tubes turn each covered pixel into coordinates of their own and hand them to the
// caller's shader, which picks an entry or declines; triangles and lines write one fixed entry.
// The area fills stay inside the picture through clipped(), which lets them write with the
// unchecked at(), while draw_line() has no box and leans on plot(). dome_light() draws nothing: a
// shader passes it the (u, v) it was given and gets a brightness back. Nothing is kept between
// calls, so a later shape simply covers an earlier one.
constexpr double kLightX = -0.45, kLightY = -0.55, kLightZ = 0.70;

struct Box {
  int x0, y0, x1, y1;
};

// Both ends are inclusive. A shape wholly outside gives an empty box: x from -9.5 to -3.2 becomes
// 0 to -3, and the callers' loops never run.
Box clipped(const Picture& p, double x0, double y0, double x1, double y1) {
  return {std::max(0, static_cast<int>(std::floor(x0))), std::max(0, static_cast<int>(std::floor(y0))),
          std::min(kWidth - 1, static_cast<int>(std::ceil(x1))),
          std::min(p.height - 1, static_cast<int>(std::ceil(y1)))};
}

void shade_pixel(Picture& picture, const ShapePoint& point, const Shader& shader) {
  const int index = shader(point);
  if (index >= 0) picture.at(point.x, point.y) = static_cast<std::uint8_t>(index);
}

}  // namespace

void fill_ellipse(Picture& picture, const Ellipse& e, const Shader& shader) {
  // The axis is brought to unit length so that only rx and ry set the size; it must not be zero.
  const double len = std::sqrt(e.ax * e.ax + e.ay * e.ay);
  const double ax = e.ax / len, ay = e.ay / len;
  // The larger radius bounds the ellipse however it is turned.
  const double reach = std::max(e.rx, e.ry);
  const Box box = clipped(picture, e.cx - reach, e.cy - reach, e.cx + reach, e.cy + reach);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const double dx = x + 0.5 - e.cx, dy = y + 0.5 - e.cy;
      // Projects the offset on the axis and on its perpendicular, in radii, so the rim lies at
      // distance 1. With axis (0, 1) and rx 8, a pixel centre 4 below the middle gets u = 0.5, v =
      // 0.
      const double u = (dx * ax + dy * ay) / e.rx, v = (-dx * ay + dy * ax) / e.ry;
      if (u * u + v * v <= 1.0) shade_pixel(picture, {x, y, u, v}, shader);
    }
  }
}

void fill_ellipse(Picture& picture, const Ellipse& e, int index) {
  fill_ellipse(picture, e, [index](const ShapePoint&) { return index; });
}

void fill_tube(Picture& picture, const Curve& c, const std::function<double(double)>& radius, double extend,
               const Shader& shader) {
  constexpr int kSteps = 96;
  struct Sample {
    double x, y, nx, ny, t;
  };
  std::vector<Sample> samples;
  double max_r = 0;
  // An extend of 0.25 gives a last step of 120, so t reaches 1.25 and the tail is 15 pixels long.
  const int last = static_cast<int>(kSteps * (1 + extend));
  for (int i = 0; i <= last; ++i) {
    const double t = static_cast<double>(i) / kSteps, tc = std::min(t, 1.0);
    const double s = 1 - tc;
    double x = s * s * c.x0 + 2 * s * tc * c.x1 + tc * tc * c.x2,
           y = s * s * c.y0 + 2 * s * tc * c.y1 + tc * tc * c.y2;
    // The curve's derivative, for the direction of travel. It vanishes at an end where p1
    // coincides with that end point, and the division below needs a length, so p1 must lie apart
    // from both.
    double tx = 2 * s * (c.x1 - c.x0) + 2 * tc * (c.x2 - c.x1),
           ty = 2 * s * (c.y1 - c.y0) + 2 * tc * (c.y2 - c.y1);
    const double len = std::sqrt(tx * tx + ty * ty);
    tx /= len;
    ty /= len;
    x += tx * std::max(0.0, t - 1) * 60;  // past the end the tube runs straight on, 60 pixels per unit
    y += ty * std::max(0.0, t - 1) * 60;
    // The normal is the tangent turned a quarter, which gives u its sign across the tube.
    samples.push_back({x, y, -ty, tx, t});
    max_r = std::max(max_r, radius(t));
  }
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const Sample& s : samples) {
    x0 = std::min(x0, s.x - max_r);
    y0 = std::min(y0, s.y - max_r);
    x1 = std::max(x1, s.x + max_r);
    y1 = std::max(y1, s.y + max_r);
  }
  const Box box = clipped(picture, x0, y0, x1, y1);
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // The nearest sample stands in for the nearest point of the curve, and its t sets both the
      // radius and v.
      const Sample* best = nullptr;
      double best_d = 1e18;
      for (const Sample& s : samples) {
        const double d = (px - s.x) * (px - s.x) + (py - s.y) * (py - s.y);
        if (d < best_d) {
          best_d = d;
          best = &s;
        }
      }
      const double r = radius(best->t);
      // Testing r first keeps a negative radius from passing once squared, and zero out of the
      // division below.
      if (r <= 0 || best_d > r * r) continue;
      const double across = ((px - best->x) * best->nx + (py - best->y) * best->ny) / r;
      shade_pixel(picture, {x, y, across, best->t}, shader);
    }
  }
}

double dome_light(double u, double v, double ax, double ay) {
  const double len = std::sqrt(ax * ax + ay * ay);
  ax /= len;
  ay /= len;
  // Turns the point from the shape's axes back to the picture's, since the light stays put while
  // shapes turn.
  const double nx = u * ax - v * ay, ny = u * ay + v * ax;
  const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
  const double lambert = nx * kLightX + ny * kLightY + nz * kLightZ;
  // The light vector is almost of unit length, so halving and shifting maps the product to about
  // 0..1. The middle of a dome gives 0.5 + 0.5 * 0.70 = 0.85.
  return std::clamp(0.5 + 0.5 * lambert, 0.0, 1.0);
}

void fill_triangle(Picture& picture, double x0, double y0, double x1, double y1, double x2, double y2,
                   int index) {
  const Box box = clipped(picture, std::min({x0, x1, x2}), std::min({y0, y1, y2}), std::max({x0, x1, x2}),
                          std::max({y0, y1, y2}));
  const auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  for (int y = box.y0; y <= box.y1; ++y) {
    for (int x = box.x0; x <= box.x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double a = edge(x0, y0, x1, y1, px, py), b = edge(x1, y1, x2, y2, px, py),
                   c = edge(x2, y2, x0, y0, px, py);
      // Accepting both signs lets the corners come in either turning order. Zero counts as inside,
      // so triangles sharing an edge leave no gap.
      if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
        picture.at(x, y) = static_cast<std::uint8_t>(index);
    }
  }
}

void fill_parallelogram(Picture& picture, double x, double y, double ax, double ay, double bx, double by,
                        int index) {
  // The two halves share the diagonal from (x, y) to the opposite corner.
  fill_triangle(picture, x, y, x + ax, y + ay, x + ax + bx, y + ay + by, index);
  fill_triangle(picture, x, y, x + bx, y + by, x + ax + bx, y + ay + by, index);
}

void draw_line(Picture& picture, double x0, double y0, double x1, double y1, int index) {
  // One step more than the longer span keeps each move under a pixel and the divisor above zero,
  // even for a single point. From (0, 0) to (5, 2) there are 6 steps.
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    picture.plot(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                 static_cast<int>(std::floor(y0 + (y1 - y0) * t)), index);
  }
}

}  // namespace pictures
