// The teddy: body, legs, arms, ears, head and face, back to front, each part outlined where it meets another.
#include "teddy.h"

#include <cmath>

#include "noise.h"
#include "shapes.h"

namespace pictures {

namespace {

// Paints the figure in layers with no record of depth, so the order of calls alone decides what
// hides what. Each furry part lays down a slightly larger ellipse in the outline entry and then
// its own fill, so its rim cuts a line across whatever was painted before. Places and sizes are
// multiples of the pose's unit measured from the body's middle, with y growing downward, while the
// rim's width is in pixels and stays the same at any size.
constexpr double kOutlineWidth = 1.3;
constexpr std::uint32_t kFurSeed = 0x46555252;

// Holds references only, so the picture and the colours must outlive it.
struct Painter {
  Picture& picture;
  const TeddyColours& colours;

  // An outlined part in a ramp, lit as a dome, with clumps of fur roughening the light.
  void part(const Ellipse& e, const Ramp& ramp, double furriness) const {
    fill_ellipse(picture, e.grown(kOutlineWidth), colours.outline);
    fill_ellipse(picture, e, [&](const ShapePoint& s) {
      // The noise is read at picture coordinates with one seed, so the clumps depend on where a
      // pixel lies, not on which part it belongs to.
      const double clumps = (fractal_noise(s.x / 3.0, s.y / 3.0, 2, kFurSeed) - 0.5) * furriness;
      const double light = dome_light(s.u, s.v, e.ax, e.ay);
      // The unlit side starts at 0.08 of the ramp and the fully lit side reaches 1.0, before the
      // clumps shift either.
      return ramp.dithered(0.08 + 0.92 * light + clumps, s.x, s.y);
    });
  }
  void fur(const Ellipse& e) const { part(e, colours.fur, 0.22); }
  void pad(const Ellipse& e) const { part(e, colours.muzzle, 0.08); }
};

void draw_eye(Picture& p, const TeddyColours& c, double x, double y, double r, bool sleepy) {
  if (sleepy) {
    // A closed eye: the lower half of a small circle, flattened.
    for (double dx = -r * 1.2; dx <= r * 1.2; dx += 0.25) {
      // 1.44 is 1.2 squared, so the lid meets y at both ends: for r = 5 it is 12 wide and dips 3
      // in the middle. The max keeps rounding at the ends from giving a negative root.
      const double dy = std::sqrt(std::max(0.0, r * r * 1.44 - dx * dx)) * 0.5;
      p.plot(static_cast<int>(std::floor(x + dx)), static_cast<int>(std::floor(y + dy)), c.outline);
    }
    return;
  }
  // Runs from ramp position 1 at the top of the eye to 0 at the bottom.
  fill_ellipse(p, {x, y, r, r * 1.15}, [&c](const ShapePoint& s) { return c.dark.index(0.5 - 0.5 * s.v); });
  p.plot(static_cast<int>(std::floor(x - r * 0.35)), static_cast<int>(std::floor(y - r * 0.4)), c.glint);
}

void draw_face(Picture& p, const TeddyPose& pose, const TeddyColours& c, const Painter& paint) {
  const double u = pose.unit, x = pose.x, y = pose.y;
  paint.pad({x, y - 2.55 * u, 1.05 * u, 0.8 * u});
  const double nose_y = y - 2.9 * u;
  fill_ellipse(p, {x, nose_y, 0.42 * u, 0.3 * u},
               [&c](const ShapePoint& s) { return c.dark.index(0.55 - 0.5 * s.v - 0.2 * s.u); });
  p.plot(static_cast<int>(std::floor(x - 0.15 * u)), static_cast<int>(std::floor(nose_y - 0.1 * u)), c.glint);
  // The mouth: down from the nose, then out to both sides.
  const double mouth_y = y - 2.3 * u;
  // Starts at the nose's lower edge, 0.3 units below its middle; the two strokes that follow rise
  // at their outer ends.
  draw_line(p, x, nose_y + 0.3 * u, x, mouth_y, c.outline);
  draw_line(p, x, mouth_y, x - 0.45 * u, mouth_y - 0.2 * u, c.outline);
  draw_line(p, x, mouth_y, x + 0.45 * u, mouth_y - 0.2 * u, c.outline);
  for (const int side : {-1, 1}) draw_eye(p, c, x + side * 0.8 * u, y - 3.55 * u, 0.28 * u, pose.sleepy);
}

void draw_bow_tie(Picture& p, const TeddyPose& pose, const TeddyColours& c) {
  const double u = pose.unit, x = pose.x, y = pose.y - 1.25 * u;
  for (const int side : {-1, 1}) {
    // The outline triangle is larger than the ribbon one drawn over it, and the difference remains
    // as the rim.
    fill_triangle(p, x, y, x + side * 1.1 * u, y - 0.65 * u, x + side * 1.1 * u, y + 0.65 * u, c.outline);
    fill_triangle(p, x, y, x + side * 0.95 * u, y - 0.48 * u, x + side * 0.95 * u, y + 0.48 * u,
                  c.ribbon.index(0.6));
    fill_triangle(p, x, y, x + side * 0.95 * u, y - 0.48 * u, x + side * 0.5 * u, y - 0.1 * u,
                  c.ribbon.index(0.85));
  }
  // The knot goes on last to cover the point where both wings meet.
  fill_ellipse(p, {x, y, 0.32 * u, 0.32 * u}, c.outline);
  fill_ellipse(p, {x, y, 0.22 * u, 0.22 * u},
               [&c](const ShapePoint& s) { return c.ribbon.index(0.7 - 0.3 * s.v); });
}

}  // namespace

// For a body at (112, 148) with unit 9.5 the paw is at about (144.8, 118.6). draw_teddy() sets the
// raised pad from this same point, so a string tied here meets the paw.
Point raised_paw(const TeddyPose& pose) { return {pose.x + 3.45 * pose.unit, pose.y - 3.1 * pose.unit}; }

void draw_teddy(Picture& p, const TeddyPose& pose, const TeddyColours& colours) {
  const Painter paint{p, colours};
  const double u = pose.unit, x = pose.x, y = pose.y;
  paint.fur({x, y, 2.3 * u, 2.6 * u});
  paint.pad({x, y + 0.5 * u, 1.45 * u, 1.65 * u});
  for (const int side : {-1, 1}) {
    paint.fur({x + side * 1.65 * u, y + 2.2 * u, 1.25 * u, 1.1 * u});
    paint.pad({x + side * 1.8 * u, y + 2.4 * u, 0.7 * u, 0.75 * u});
  }
  // Arms: hanging down and a little out, or the right one raised in a wave.
  paint.fur({x - 2.15 * u, y + 0.2 * u, 1.6 * u, 0.8 * u, 0.35, 1});
  if (pose.waving) {
    const Point paw = raised_paw(pose);
    // The negative second component points the long axis up and to the right.
    paint.fur({x + 2.6 * u, y - 1.55 * u, 1.7 * u, 0.8 * u, 1, -1.2});
    paint.pad({paw.x - 0.25 * u, paw.y + 0.3 * u, 0.5 * u, 0.45 * u});
  } else {
    paint.fur({x + 2.15 * u, y + 0.2 * u, 1.6 * u, 0.8 * u, -0.35, 1});
  }
  // Ears come before the head, which then hides their inner lower parts.
  for (const int side : {-1, 1}) {
    paint.fur({x + side * 1.65 * u, y - 4.65 * u, 0.85 * u, 0.85 * u});
    paint.pad({x + side * 1.65 * u, y - 4.6 * u, 0.45 * u, 0.45 * u});
  }
  paint.fur({x, y - 3.2 * u, 2.15 * u, 1.9 * u});
  draw_face(p, pose, colours, paint);
  // The tie sits 1.25 units above the body's middle, about where the head's lower edge ends at
  // 1.3, and must follow the head to lie over it.
  if (pose.bow_tie) draw_bow_tie(p, pose, colours);
}

}  // namespace pictures
