// The calendar and the millisecond wait, keeping the window answering while the show waits.
#pragma once

#include "platform/platform.h"

namespace demo3 {

class SdlDisplay;

class WallClock : public Clock {
 public:
  explicit WallClock(SdlDisplay& display) : display_(display) {}
  std::int64_t calendar_time() override;
  void wait_ms(int milliseconds) override;

 private:
  SdlDisplay& display_;
};

}  // namespace demo3
