#include "effects/plasma.h"
namespace demo3 {
void init_plasma(Plasma&) {}
void make_plasma(Plasma&, Frame&) {}
void plasma_scene(Demo&) {}
}  // namespace demo3
