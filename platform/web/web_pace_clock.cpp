// Waits go through Asyncify: the show's call stack is put aside while the browser runs its event loop.
#include "platform/web/web_pace_clock.h"

#include <emscripten.h>

#include <cmath>

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js): resolves after the milliseconds, or at the next task for 0.
void demo3_wait(double milliseconds);
}

SteadyTime WebPaceClock::now() { return std::chrono::steady_clock::now(); }

void WebPaceClock::sleep_until(SteadyTime when) {
  // The browser's timers count whole milliseconds: a wait rounded down would return early and let a
  // fade's steps run several to a retrace, and waiting out the rest in zero-delay tasks costs a task
  // and a return into the show's stack each time. Rounded up, a picture is at most a millisecond late,
  // far less than the monitor's refresh it waits for anyway.
  do {
    auto remaining = std::chrono::duration<double, std::milli>(when - now()).count();
    demo3_wait(remaining > 0 ? std::ceil(remaining) : 0);
  } while (now() < when);
  ++waits_;
}

void WebPaceClock::yield_if_busy() {
  if (waits_ == waits_at_last_check_) sleep_until(now());
  waits_at_last_check_ = waits_;
}

}  // namespace demo3
