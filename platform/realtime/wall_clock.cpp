// Waits are cut into short slices with the window's events handled between them.
#include "platform/realtime/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/realtime/sdl_display.h"

namespace demo3 {

std::int64_t WallClock::calendar_time() { return static_cast<std::int64_t>(std::time(nullptr)); }

void WallClock::wait_ms(int milliseconds) {
  constexpr auto kSlice = std::chrono::milliseconds(10);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
    display_.pump_events();
    std::this_thread::sleep_until(std::min(end, now + kSlice));
  }
}

}  // namespace demo3
