// A sitting teddy bear drawn from outlined, dome-lit ellipses: the figure of the three teddy scenes.
#pragma once

#include "colour.h"
#include "picture.h"

namespace pictures {

// The entries a teddy is drawn with; each scene's palette paints them.
struct TeddyColours {
  Ramp fur;
  Ramp muzzle;  // muzzle, belly, paw pads, inner ears
  Ramp dark;  // eyes and nose
  Ramp ribbon;  // the bow tie, when it wears one
  int outline;
  int glint;  // the white spark in each eye
};

struct TeddyPose {
  double x, y;  // the middle of the body
  double unit;  // about a fifth of the head's width, in pixels
  bool waving = false;
  bool sleepy = false;
  bool bow_tie = false;
};

// Where the tip of the raised paw is, for a string or a wave.
struct Point {
  double x, y;
};
Point raised_paw(const TeddyPose& pose);

void draw_teddy(Picture& picture, const TeddyPose& pose, const TeddyColours& colours);

}  // namespace pictures
