// The display device of the real-time layer: mode 0x13 is an SDL window, text mode closes it, and an
// emulated 70.086 Hz retrace paces waits and presents.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/realtime/key_latch.h"
#include "platform/realtime/retrace_pacer.h"
#include "platform/realtime/sdl_window.h"
#include "platform/realtime/timing_recorder.h"

namespace demo3 {

// What the environment and the sound setup dialog chose for the screen.
struct DisplayPreferences {
  bool full_screen = false;
  Scaling scaling = Scaling::four_thirds;
};

// DEMO3_SCALING=pixel-perfect or 4:3 (the default) in the environment; anything else is said on
// standard error and left at the default.
DisplayPreferences display_preferences_from_environment();

class SdlDisplay : public DisplayDevice {
 public:
  // The retrace runs on `time`; tests give a clock they move by hand.
  SdlDisplay(const DisplayPreferences& preferences, KeyLatch& keys, PaceClock& time = steady_pace_clock());

  bool set_mode(int mode) override;
  // Shown at once on the last presented frame, at most once per retrace tick; a change within a tick
  // that already showed something is shown at the next present or when the tick has passed.
  void set_palette(const Palette& palette) override;
  void wait_retrace() override;
  void present(const Frame& frame) override;
  std::string error() const override { return error_; }

  // Handles the window's pending events (keys, close button, size changes) and shows a waiting palette.
  void pump_events();
  // The pacing of the show's polls lives with the retrace.
  RetracePacer& pacer() { return pacer_; }
  // Who scales the picture into the open window.
  PresentPath present_path() const { return window_.path(); }
  // From now on, every picture that reaches the window is recorded there.
  void record_to(TimingRecorder* recorder) { recorder_ = recorder; }

 private:
  class PumpingClock : public PaceClock {
   public:
    PumpingClock(SdlDisplay& display, PaceClock& time) : display_(display), time_(time) {}
    SteadyTime now() override;
    void sleep_until(SteadyTime when) override;

   private:
    SdlDisplay& display_;
    PaceClock& time_;
  };
  void show();

  const DisplayPreferences& preferences_;
  KeyLatch& keys_;
  PumpingClock clock_;
  RetracePacer pacer_{clock_};
  SdlWindow window_;
  Frame frame_{};
  Palette palette_{};
  bool palette_waiting_ = false;
  std::string error_;
  TimingRecorder* recorder_ = nullptr;
};

}  // namespace demo3
