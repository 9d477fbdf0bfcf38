// The picture sequence of positions 20 to 24: each picture is loaded and faded in once, on the first
// poll whose picture_state matches its position, so later polls of the same position do nothing.
#include "effects/picture_sequence.h"

#include <string_view>

#include "demo/demo3.h"
#include "display/frame_buffer.h"
#include "display/palettes.h"
#include "image/bitmaps.h"
#include "image/pcx.h"

namespace demo3 {
namespace {

constexpr std::string_view kThirdPicture = "TEDDY3.PCX";

// Runs while the screen is black; the fade's first present is the picture's first appearance.
void load_and_fade_in(Demo& demo, std::string_view file_name) {
  loadpcx(demo, file_name, demo.doublebuffer);
  demo.row_flags.fill(0);
  loadpal(demo, file_name, demo.ramp_pal);
  fadetopalette(demo, demo.black_pal, demo.ramp_pal);
}

void show_picture(Demo& demo, std::string_view file_name) {
  setpal(demo, demo.black_pal);
  load_and_fade_in(demo, file_name);
}

struct PictureStep {
  std::uint32_t position;
  std::int32_t due_state;
  std::string_view file_name;
};

constexpr PictureStep kPictureSteps[] = {
    {20, 0, "TEDDY1.PCX"},
    {21, 1, "TEDDY2.PCX"},
    {22, 2, kThirdPicture},
};

void third_picture_again(Demo& demo) {
  if (demo.picture_state == 3) {
    setpal(demo, demo.black_pal);
    present_frame(demo);
    load_and_fade_in(demo, kThirdPicture);
    demo.picture_state = 1;
  }
  // Half-value draws do not depend on the pixel below, so repeating them every frame changes nothing.
  bdraw(demo.assembly, demo.doublebuffer);
  bdraw(demo.pitihan, demo.doublebuffer);
  present_frame(demo);
}

void fade_out(Demo& demo) {
  if (demo.picture_state == 1) fadetoblack(demo, demo.ramp_pal);
  // Whatever came before, the credits are due next.
  demo.picture_state = 2;
}

}  // namespace

void picture_sequence_scene(Demo& demo) {
  const std::uint32_t position = demo.music.position;
  if (position == 23) {
    third_picture_again(demo);
    return;
  }
  if (position == 24) {
    fade_out(demo);
    return;
  }
  for (const PictureStep& step : kPictureSteps) {
    if (step.position == position && step.due_state == demo.picture_state) {
      show_picture(demo, step.file_name);
      demo.picture_state = step.due_state + 1;
    }
  }
}

}  // namespace demo3
