#include "effects/picture_sequence.h"
namespace demo3 {
void picture_sequence_scene(Demo&) {}
}  // namespace demo3
