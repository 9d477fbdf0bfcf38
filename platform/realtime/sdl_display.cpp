// Mode switches, paced presents and palette changes on the SDL window, and the window's events.
#include "platform/realtime/sdl_display.h"

#include <cstdio>
#include <string_view>

#include "platform/realtime/window_keyboard.h"

namespace demo3 {

DisplayPreferences display_preferences_from_environment() {
  DisplayPreferences preferences;
  const char* value = SDL_getenv("DEMO3_SCALING");
  if (value == nullptr || *value == '\0') return preferences;
  std::string_view name = value;
  if (name == "pixel-perfect") {
    preferences.scaling = Scaling::pixel_perfect;
  } else if (name != "4:3") {
    std::fprintf(stderr, "DEMO3_SCALING=%s is neither pixel-perfect nor 4:3; scaling at 4:3\n", value);
  }
  return preferences;
}

SteadyTime SdlDisplay::PumpingClock::now() { return time_.now(); }

void SdlDisplay::PumpingClock::sleep_until(SteadyTime when) {
  display_.pump_events();
  time_.sleep_until(when);
}

SdlDisplay::SdlDisplay(const DisplayPreferences& preferences, KeyLatch& keys, PaceClock& time)
    : preferences_(preferences), keys_(keys), clock_(*this, time) {}

bool SdlDisplay::set_mode(int mode) {
  if (mode != kGraphicsMode) {
    // The text console is standard output itself; the user's terminal is left as it is.
    window_.close();
    return true;
  }
  if (!window_.open(preferences_.full_screen, preferences_.scaling, error_)) return false;
  if (recorder_ != nullptr) {
    recorder_->note(window_.path() == PresentPath::software ? "present-path software" : "present-path gpu");
  }
  // Entering the mode clears video memory.
  frame_.fill(0);
  show();
  return true;
}

void SdlDisplay::set_palette(const Palette& palette) {
  palette_ = palette;
  palette_waiting_ = true;
  if (pacer_.tick_is_free()) show();
}

void SdlDisplay::wait_retrace() { pacer_.wait_retrace(); }

void SdlDisplay::present(const Frame& frame) {
  pacer_.before_show();
  frame_ = frame;
  show();
  // Scenes that present without testing for a key (the fades) keep the window answering too.
  pump_events();
}

void SdlDisplay::show() {
  SteadyTime begin = clock_.now();
  std::int64_t tick = pacer_.current_tick();
  window_.draw(frame_, palette_);
  palette_waiting_ = false;
  pacer_.shown(tick);
  if (recorder_ != nullptr) recorder_->presented(begin, clock_.now());
}

void SdlDisplay::pump_events() {
  if (!window_.is_open()) return;
  bool redraw = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        keys_.set();
        break;
      case SDL_KEYDOWN:
        if (toggles_full_screen(event.key.keysym)) {
          // A held key repeats; one press is one switch.
          if (event.key.repeat == 0) window_.toggle_full_screen();
        } else if (counts_as_key_press(event.key.keysym.sym)) {
          keys_.set();
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) keys_.set();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_.forget_textures();
        redraw = true;
        break;
      default:
        break;
    }
  }
  if (palette_waiting_ && pacer_.tick_is_free()) {
    show();
  } else if (redraw) {
    // Repaints what is already on screen: no new picture, so the pacing is not touched.
    window_.redraw(frame_, palette_);
  }
}

}  // namespace demo3
