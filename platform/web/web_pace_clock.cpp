// Waits go through Asyncify: the show's call stack is put aside while the browser runs its event loop.
#include "platform/web/web_pace_clock.h"

#include <emscripten.h>

namespace demo3 {

extern "C" {
// Defined by the page's bridge (bridge.js): resolves after the milliseconds, or at the next task for 0.
void demo3_wait(double milliseconds);
}

SteadyTime WebPaceClock::now() { return std::chrono::steady_clock::now(); }

void WebPaceClock::sleep_until(SteadyTime when) {
  // The browser's timers count whole milliseconds and may wake up to one early: returning then would
  // let a fade's steps run several to a retrace. The last part is waited out in zero-delay tasks.
  do {
    auto remaining = std::chrono::duration<double, std::milli>(when - now()).count();
    demo3_wait(remaining > 0 ? remaining : 0);
  } while (now() < when);
  ++waits_;
}

void WebPaceClock::yield_if_busy() {
  if (waits_ == waits_at_last_check_) sleep_until(now());
  waits_at_last_check_ = waits_;
}

}  // namespace demo3
