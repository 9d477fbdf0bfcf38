// A pacing clock for tests of the real-time layer: it moves only when the code under test sleeps or
// the test moves it, so retrace pacing is checked exactly, whatever the machine's load.
#pragma once

#include <chrono>
#include <vector>

#include "platform/realtime/retrace_pacer.h"

namespace demo3::testing {

class ManualPaceClock : public PaceClock {
 public:
  SteadyTime now() override { return time; }
  void sleep_until(SteadyTime when) override {
    sleeps.push_back(when);
    if (when > time) time = when;
  }
  SteadyTime time{std::chrono::seconds(100)};
  std::vector<SteadyTime> sleeps;
};

}  // namespace demo3::testing
