#include "effects/water.h"
#include "demo/timeline.h"
namespace demo3 {
void water_process(Water&) {}
void switch_cur_ripple_buffer(Water&) {}
void water_render(const Water&, const Frame&, Frame&) {}
void mustaa_reunat(Frame&) {}
void generate_a_drop(Water&, int, int, std::int32_t) {}
void generate_a_random_drop(Water&, Random&) {}
LoopEntry water_scene(Demo&) { return LoopEntry::poll; }
}  // namespace demo3
