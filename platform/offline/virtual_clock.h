// The capture's clock: virtual time that moves only when the show presents, waits for a retrace,
// polls without having presented, or waits some milliseconds. It starts at 0 as the music starts.
#pragma once

#include <cstdint>

#include "platform/common/retrace.h"

namespace demo3 {

class VirtualClock {
 public:
  std::int64_t now_ns() const { return now_ns_; }
  // The retrace tick that the present time falls in.
  std::int64_t retrace_tick() const { return retrace_tick_at_ns(now_ns_); }
  void to_next_retrace() { now_ns_ = next_retrace_time_ns(now_ns_); }
  void advance_ms(int milliseconds) { now_ns_ += std::int64_t{milliseconds} * 1'000'000; }
  // The index of the audio frame playing now, at the given rate.
  std::int64_t frame_at(int sample_rate) const { return now_ns_ * sample_rate / 1'000'000'000; }

 private:
  std::int64_t now_ns_ = 0;
};

}  // namespace demo3
