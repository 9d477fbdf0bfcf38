// Filled shapes that hand each covered pixel to a shader, with the pixel's place inside the shape.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "picture.h"

namespace pictures {

// Where a pixel lies in a shape: u across, v along (or down), each -1..1 from edge to edge.
struct ShapePoint {
  int x, y;
  double u, v;
};
// Returns the entry for the pixel, or a negative number to leave it alone.
using Shader = std::function<int(const ShapePoint&)>;

// An ellipse whose first axis points along (ax, ay); the axis need not be of unit length.
struct Ellipse {
  double cx, cy, rx, ry;
  double ax = 1, ay = 0;

  Ellipse grown(double by) const { return {cx, cy, rx + by, ry + by, ax, ay}; }
};
void fill_ellipse(Picture& picture, const Ellipse& e, const Shader& shader);
// The same ellipse in one entry: the dark rim that outlines a shape drawn over it.
void fill_ellipse(Picture& picture, const Ellipse& e, int index);

// A quadratic curve from p0 through the pull of p1 to p2.
struct Curve {
  double x0, y0, x1, y1, x2, y2;
};
// A tube along the curve, radius(t) wide at t in 0..1 and as long as `extend` beyond t = 1 for
// tails; the shader sees u across the tube (-1..1) and v = t.
void fill_tube(Picture& picture, const Curve& c, const std::function<double(double)>& radius, double extend,
               const Shader& shader);

// Light from the upper left and front on a dome over the unit disc, for a shape's (u, v) turned by
// its axis (ax, ay): 0 on the far, dark side, 1 where it faces the light.
double dome_light(double u, double v, double ax = 1, double ay = 0);

// The filled triangle, in one entry.
void fill_triangle(Picture& picture, double x0, double y0, double x1, double y1, double x2, double y2,
                   int index);
// The parallelogram with a corner at (x, y) and edges (ax, ay) and (bx, by) from it, in one entry.
void fill_parallelogram(Picture& picture, double x, double y, double ax, double ay, double bx, double by,
                        int index);
void draw_line(Picture& picture, double x0, double y0, double x1, double y1, int index);

inline double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace pictures
