// The retrace ticks counted from the pacer's start on the steady clock.
#include "platform/realtime/retrace_pacer.h"

#include <algorithm>
#include <thread>

#include "platform/common/retrace.h"

namespace demo3 {

PaceClock& steady_pace_clock() {
  class SteadyPaceClock : public PaceClock {
   public:
    SteadyTime now() override { return std::chrono::steady_clock::now(); }
    void sleep_until(SteadyTime when) override { std::this_thread::sleep_until(when); }
  };
  static SteadyPaceClock clock;
  return clock;
}

RetracePacer::RetracePacer(PaceClock& clock) : clock_(clock), origin_(clock.now()) {}

std::int64_t RetracePacer::current_tick() { return tick_at(clock_.now()); }

std::int64_t RetracePacer::tick_at(SteadyTime when) const {
  auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(when - origin_).count();
  return elapsed < 0 ? 0 : retrace_tick_at_ns(elapsed);
}

SteadyTime RetracePacer::tick_start(std::int64_t tick) const {
  return origin_ + std::chrono::nanoseconds(retrace_tick_time_ns(tick));
}

void RetracePacer::wait_retrace() { clock_.sleep_until(tick_start(current_tick() + 1)); }

void RetracePacer::before_show() {
  if (!tick_is_free()) wait_retrace();
}

void RetracePacer::shown(std::int64_t tick) {
  last_shown_tick_ = tick;
  shown_since_poll_ = true;
}

bool RetracePacer::tick_is_free() { return last_shown_tick_ != current_tick(); }

SteadyTime RetracePacer::next_frame_midpoint() {
  SteadyTime now = clock_.now();
  std::int64_t tick = tick_at(now);
  SteadyTime shown = last_shown_tick_ == tick ? tick_start(++tick) : now;
  return shown + (tick_start(tick + 1) - shown) / 2;
}

void RetracePacer::before_poll(std::optional<SteadyTime> status_may_change) {
  if (!shown_since_poll_) {
    std::int64_t tick = current_tick();
    std::int64_t wake = tick + 1;
    if (status_may_change) {
      // A poll at a tick's start answers for the middle of that tick. Waking a tick or two before the
      // change leaves room for the estimate to move with the buffers handed over meanwhile, so the
      // poll that first sees the change comes at the tick it would have come at anyway.
      std::int64_t before = tick_at(*status_may_change - (tick_start(tick + 1) - tick_start(tick)));
      wake = std::clamp(before, tick + 1, tick + kQuietTicks);
    }
    clock_.sleep_until(tick_start(wake));
  }
  shown_since_poll_ = false;
}

}  // namespace demo3
