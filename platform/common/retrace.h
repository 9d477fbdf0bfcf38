// The emulated vertical retrace of the 320x200 mode: 70.086 ticks a second, the rate a VGA gives
// in it. Times are integer nanoseconds so the offline clock is exact and reproducible.
#pragma once

#include <cstdint>

namespace demo3 {

// Ticks per second, as a ratio: 70086 per 1000 s.
inline constexpr std::int64_t kRetraceTicksPer1000s = 70086;
inline constexpr std::int64_t kNanosPer1000s = 1'000'000'000'000;

inline constexpr std::int64_t retrace_tick_time_ns(std::int64_t tick) {
  return tick * kNanosPer1000s / kRetraceTicksPer1000s;
}

// The number of the last tick at or before the time.
inline constexpr std::int64_t retrace_tick_at_ns(std::int64_t time_ns) {
  std::int64_t tick = time_ns * kRetraceTicksPer1000s / kNanosPer1000s;
  // Tick times are rounded down, so the tick found may be one short.
  while (retrace_tick_time_ns(tick + 1) <= time_ns) ++tick;
  return tick;
}

inline constexpr std::int64_t next_retrace_time_ns(std::int64_t time_ns) {
  return retrace_tick_time_ns(retrace_tick_at_ns(time_ns) + 1);
}

}  // namespace demo3
