#include "effects/starfield.h"
namespace demo3 {
void randomize_star(Star&, Random&) {}
void place_stars(Stars&, Random&) {}
void starfield_scene(Demo&) {}
}  // namespace demo3
