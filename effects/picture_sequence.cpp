// The picture sequence's steps: each picture is loaded and faded in once, on the first poll whose
// picture_state matches its position, so later polls of the same position do nothing.
#include "effects/picture_sequence.h"

namespace demo3 {
namespace {

constexpr std::string_view kThirdPicture = "TEDDY3.PCX";

struct PictureStep {
  std::uint32_t position;
  PictureState due;
  std::string_view file_name;
};

constexpr PictureStep kPictureSteps[] = {
    {20, PictureState::first_due, "TEDDY1.PCX"},
    {21, PictureState::second_due, "TEDDY2.PCX"},
    {22, PictureState::third_due, kThirdPicture},
};

}  // namespace

PicturePass picture_pass(std::uint32_t position, PictureState state) {
  PicturePass pass;
  pass.next = state;
  if (position == 23) {
    // Half-value draws do not depend on the pixel below, so repeating them every frame changes nothing.
    pass.overlay = true;
    if (state == PictureState::third_again_due) {
      pass.picture = kThirdPicture;
      pass.black_first = true;
      pass.next = PictureState::second_due;
    }
    return pass;
  }
  if (position == 24) {
    pass.fade_to_black = state == PictureState::second_due;
    // Whatever came before, the credits are due next.
    pass.next = PictureState::third_due;
    return pass;
  }
  for (const PictureStep& step : kPictureSteps) {
    if (step.position == position && step.due == state) {
      pass.picture = step.file_name;
      pass.next = static_cast<PictureState>(static_cast<std::int32_t>(step.due) + 1);
    }
  }
  return pass;
}

}  // namespace demo3
