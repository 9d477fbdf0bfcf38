// The program's entry: every buffer, table and picture prepared in a fixed order while the music
// already plays, the hand-over to the timeline, and the exit path with its music and palette fades.
#include "demo/entry.h"

#include <memory>
#include <new>
#include <string_view>

#include "demo/demo3.h"
#include "demo/timeline.h"
#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "display/program_end.h"
#include "effects/plasma.h"
#include "effects/starfield.h"
#include "effects/wave_tables.h"
#include "image/bitmaps.h"
#include "image/font_strip.h"
#include "image/pcx.h"

namespace demo3 {
namespace {

void print_line(Console& console, std::string_view text) {
  console.write(text);
  console.write("\n");
}

// Start-up steps 6 to 19: the display, tables, palettes and pictures, behind a black screen.
void prepare_show(Platform& platform, Show& show) {
  print_line(platform.console, "ReadY!...");
  SetMode(platform.display, kGraphicsMode);
  init_plasma(show.plasma1);

  show.black_pal.fill(0);
  show.grey_pal.fill(15);
  setpal(platform.display, show.black_pal);
  genpal(show.ramp_pal);
  setpal(platform.display, show.ramp_pal);

  // The bitmap sheet and later the font picture are decoded into the frame and cut out of it.
  loadpcx(platform.files, "KIVI.PCX", show.doublebuffer);
  cut_bitmaps(show.doublebuffer, show.bitmaps);
  loadpcx(platform.files, "ERROR.pcx", show.ripple_texture);
  loadpal(platform.files, "ERROR.pcx", show.ripple_texture_pal);
  loadpcx(platform.files, "EARTH.PCX", show.earth_image);
  loadpal(platform.files, "EARTH.PCX", show.earth_pal);

  show.water.cur_ripple_buffer = 0;
  build_wave_tables(show.waves);
  place_stars(show.stars, show.random);
  show.row_flags.fill(0);
  show.picture_state = PictureState::second_due;
  build_font_strip(platform.files, show.doublebuffer, show.fontmap);
  // Never shown, but it moves the plasma's phases on once before the first presented frame.
  make_plasma(show.plasma1, show.doublebuffer);
}

void exit_path(Demo& demo) {
  // The volume never reaches 0 here: stopping the module ends the sound.
  for (int volume = 63; volume >= 1; --volume) {
    demo.platform.clock.wait_ms(20);
    demo.music.set_volume(volume);
  }
  fadetoblack(demo.platform.display, demo.show.ramp_pal);
  SetMode(demo.platform.display, kTextMode);
  demo.music.sound_system_deinit();
  print_line(demo.platform.console, "!@#$%^&*()_+...ENd");
}

// A failure's message on the screen it names, then the sound closed if it was started.
int end_after_failure(Demo& demo, const ProgramEnd& end) {
  if (end.screen == MessageScreen::text_mode) SetMode(demo.platform.display, kTextMode);
  demo.platform.console.write(end.message);
  if (demo.music.needs_close()) demo.platform.sound.MIDASclose();
  return end.status;
}

}  // namespace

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
    clear(demo.show.doublebuffer);
    demo.show.random.seed(static_cast<unsigned>(platform.clock.calendar_time()));
    if (demo.music.sound_system_init(platform.display, argc) != 0) return 1;
    prepare_show(platform, demo.show);
    run_timeline(demo);
    exit_path(demo);
    return 0;
  } catch (const ProgramEnd& end) {
    return end_after_failure(demo, end);
  }
}

}  // namespace demo3
