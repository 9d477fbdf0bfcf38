// Time and waiting in the page: the steady clock is the page's performance.now(), and a wait hands
// control back to the browser until then, so that it can paint, play sound and take keys meanwhile.
#pragma once

#include <cstdint>

#include "platform/realtime/retrace_pacer.h"

namespace demo3 {

class WebPaceClock : public PaceClock {
 public:
  SteadyTime now() override;
  void sleep_until(SteadyTime when) override;
  // Hands control to the browser once, however briefly, unless it had it since the last call.
  void yield_if_busy();

 private:
  std::uint64_t waits_ = 0;
  std::uint64_t waits_at_last_check_ = 0;
};

}  // namespace demo3
