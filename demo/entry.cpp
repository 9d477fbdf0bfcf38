// The program's entry: every buffer, table and picture prepared in a fixed order while the music
// already plays, the hand-over to the timeline, and the exit path with its music and palette fades.
#include "demo/entry.h"

#include <memory>
#include <new>

#include "demo/demo3.h"
#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "effects/plasma.h"
#include "effects/starfield.h"
#include "image/bitmaps.h"
#include "image/credits.h"
#include "image/pcx.h"
#include "music/sound_system.h"

namespace demo3 {
namespace {

// Start-up steps 6 to 19: the display, tables, palettes and pictures, behind a black screen.
void prepare_show(Demo& demo) {
  print_line(demo, "ReadY!...");
  SetMode(demo, kGraphicsMode);
  init_plasma(demo.plasma1);

  demo.black_pal.fill(0);
  demo.grey_pal.fill(15);
  setpal(demo, demo.black_pal);
  genpal(demo.ramp_pal);
  setpal(demo, demo.ramp_pal);

  loadpcx(demo, "KIVI.PCX", demo.doublebuffer);
  cut_bitmaps(demo);
  loadpcx(demo, "ERROR.pcx", demo.ripple_texture);
  loadpal(demo, "ERROR.pcx", demo.ripple_texture_pal);
  loadpcx(demo, "EARTH.PCX", demo.earth_image);
  loadpal(demo, "EARTH.PCX", demo.earth_pal);

  demo.water.cur_ripple_buffer = 0;
  build_wave_tables(demo.waves);
  place_stars(demo.stars, demo.random);
  demo.row_flags.fill(0);
  demo.picture_state = 1;
  build_font_strip(demo);
  // Never shown, but it moves the plasma's phases on once before the first presented frame.
  make_plasma(demo.plasma1, demo.doublebuffer);
}

void exit_path(Demo& demo) {
  // The volume never reaches 0 here: stopping the module ends the sound.
  for (int volume = 63; volume >= 1; --volume) {
    demo.platform.clock.wait_ms(20);
    demo.platform.sound.MIDASsetMusicVolume(demo.music.playHandle, volume);
  }
  fadetoblack(demo, demo.ramp_pal);
  SetMode(demo, kTextMode);
  sound_system_deinit(demo);
  print_line(demo, "!@#$%^&*()_+...ENd");
}

}  // namespace

void print(Demo& demo, std::string_view text) { demo.platform.console.write(text); }

void print_line(Demo& demo, std::string_view text) {
  demo.platform.console.write(text);
  demo.platform.console.write("\n");
}

void fail(Demo& demo, std::string_view message) {
  print(demo, message);
  if (demo.music.started) demo.platform.sound.MIDASclose();
  throw ProgramEnd{1};
}

int run_demo(Platform& platform, int argc) {
  std::unique_ptr<Demo> owned;
  try {
    owned = std::make_unique<Demo>(platform);
  } catch (const std::bad_alloc&) {
    platform.console.write("Not enough memory for the show's buffers.\n");
    return 1;
  }
  Demo& demo = *owned;
  try {
    // The loop state starts at its declared values; the frame starts cleared.
    clear(demo.doublebuffer);
    demo.random.seed(static_cast<unsigned>(platform.clock.calendar_time()));
    if (sound_system_init(demo, argc) != 0) return 1;
    prepare_show(demo);
    run_timeline(demo);
    exit_path(demo);
    return 0;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace demo3
