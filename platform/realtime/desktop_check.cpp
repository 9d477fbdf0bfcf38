// The compositor is asked through libwayland itself, with the same connection rules SDL uses, so
// the answer holds for the driver SDL would start.
#include "platform/realtime/desktop_check.h"

#include <SDL.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/realtime/sdl_window.h"

namespace demo3 {
namespace {

void note_global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::string_view(interface) == "wl_seat") *static_cast<bool*>(data) = true;
}

void ignore_removal(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kGlobals{note_global, ignore_removal};

bool has_text(const char* value) { return value != nullptr && *value != '\0'; }

// SDL tries its drivers in order, X first, unless SDL_VIDEODRIVER names some.
bool sdl_may_start_wayland() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (has_text(requested)) return SDL_strcasestr(requested, "wayland") != nullptr;
  return !has_text(SDL_getenv("DISPLAY"));
}

}  // namespace

WaylandSeat wayland_seat() {
  // Without either there is no socket to try, and libwayland would only complain on standard error.
  const char* socket = SDL_getenv("WAYLAND_DISPLAY");
  if (!has_text(SDL_getenv("XDG_RUNTIME_DIR")) && !(has_text(socket) && socket[0] == '/')) {
    return WaylandSeat::no_compositor;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return WaylandSeat::no_compositor;
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kGlobals, &seat);
  bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return WaylandSeat::no_compositor;
  return seat ? WaylandSeat::offered : WaylandSeat::missing;
}

bool desktop_available(std::string& error) {
  WaylandSeat seat = sdl_may_start_wayland() ? wayland_seat() : WaylandSeat::offered;
  bool no_compositor = seat == WaylandSeat::no_compositor && !has_text(SDL_GetHint(SDL_HINT_VIDEODRIVER));
  if (no_compositor) {
    // Nothing to reach: SDL's own Wayland attempt would only add libwayland's complaint about
    // XDG_RUNTIME_DIR to our message. The drivers SDL would try besides, in its order.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
  }
  if (seat == WaylandSeat::missing) {
    const char* x_display = SDL_getenv("DISPLAY");
    if (!has_text(x_display)) {
      error =
          "the Wayland compositor offers no seat (no keyboard or pointer), which SDL's Wayland driver needs";
      return false;
    }
    std::fprintf(stderr,
                 "demo3: the Wayland compositor offers no seat (no keyboard or pointer); the window goes to "
                 "X (DISPLAY=%s) instead\n",
                 x_display);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  }
  if (!start_sdl_video(error)) {
    if (no_compositor) error = kNoDesktop;
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace demo3
