// The emulated vertical retrace on a steady clock, and the pacing built on it: the show runs at the
// same speed whatever the monitor refreshes at.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace demo3 {

using SteadyTime = std::chrono::steady_clock::time_point;

// Where the pacer reads the time and how it waits; the display's version keeps its window answering.
class PaceClock {
 public:
  virtual ~PaceClock() = default;
  virtual SteadyTime now() = 0;
  virtual void sleep_until(SteadyTime when) = 0;
};

// The steady clock itself, sleeping the calling thread.
PaceClock& steady_pace_clock();

class RetracePacer {
 public:
  // Tick 0 begins at the first reading of the clock.
  explicit RetracePacer(PaceClock& clock);

  std::int64_t current_tick();
  SteadyTime tick_start(std::int64_t tick) const;

  // Returns at the start of the next tick.
  void wait_retrace();
  // Call before showing a frame: when one was already shown in this tick, waits for the next.
  void before_show();
  // Call after a frame (or a recoloured frame) reached the window, with the tick its drawing began
  // in: a present that took longer than a tick does not make the next frame wait for another.
  void shown(std::int64_t tick);
  // Whether nothing was shown yet in the current tick.
  bool tick_is_free();
  // The middle of the time a frame drawn from now on will be on screen: from when it is shown (at
  // once while nothing was shown in this tick, otherwise at the next tick's start) to the start of
  // the tick after. The music heard then is what that frame should show.
  SteadyTime next_frame_midpoint();
  // Call before every status poll: a pass of the show's loop that showed nothing sleeps, so positions
  // that only wait cost almost no processor time. It sleeps one tick, or, when told when the status
  // may next change, until a tick before that, but never more than kQuietTicks, so that a key is
  // still seen soon.
  void before_poll(std::optional<SteadyTime> status_may_change = std::nullopt);

  static constexpr std::int64_t kQuietTicks = 4;

 private:
  std::int64_t tick_at(SteadyTime when) const;

  PaceClock& clock_;
  SteadyTime origin_;
  std::int64_t last_shown_tick_ = -1;
  bool shown_since_poll_ = true;
};

}  // namespace demo3
