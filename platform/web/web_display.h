// The show's screen in the page: mode switches show or hide the canvas, presents are paced by the
// emulated 70.086 Hz retrace on the page's clock, and each picture shown goes to the page's painter.
#pragma once

#include "platform/platform.h"
#include "platform/realtime/retrace_pacer.h"
#include "platform/web/web_pace_clock.h"

namespace demo3 {

class WebDisplay : public DisplayDevice {
 public:
  WebDisplay() = default;
  bool set_mode(int mode) override;
  void set_palette(const Palette& palette) override;
  void wait_retrace() override;
  void present(const Frame& frame) override;
  std::string error() const override { return {}; }

  RetracePacer& pacer() { return pacer_; }
  WebPaceClock& clock() { return clock_; }

 private:
  // After each wait, a palette that arrived while its tick was taken goes to the screen.
  class PaintingClock : public WebPaceClock {
   public:
    explicit PaintingClock(WebDisplay& display) : display_(display) {}
    void sleep_until(SteadyTime when) override;

   private:
    WebDisplay& display_;
  };

  void show();

  PaintingClock clock_{*this};
  RetracePacer pacer_{clock_};
  bool graphics_ = false;
  Frame frame_{};
  Palette palette_{};  // the newest, shown at the next free tick
  Palette shown_palette_{};
  bool palette_waiting_ = false;
};

}  // namespace demo3
