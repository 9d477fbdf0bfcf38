// Before anything of the show starts: whether a window can be opened at all, and a Wayland
// compositor that SDL's Wayland driver cannot start on steered around.
#pragma once

#include <string>

namespace demo3 {

// Whether SDL's video starts on a desktop someone can see; false with the reason otherwise. A
// Wayland compositor that offers no seat (no keyboard or pointer, as a headless one) crashes SDL
// 2.26's Wayland driver as it starts, so where SDL would use that driver the compositor is asked
// first: without a seat the window goes to X where DISPLAY is set (said on standard error), and
// otherwise there is no desktop.
bool desktop_available(std::string& error);

enum class WaylandSeat { no_compositor, offered, missing };

// What the compositor of WAYLAND_DISPLAY (or the default one) announces, after one round trip.
WaylandSeat wayland_seat();

}  // namespace demo3
