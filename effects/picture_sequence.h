// The picture sequence of positions 20 to 24 as a state machine: what one pass at a position does
// for the current picture_state, and the state it leaves. Its scene carries the passes out.
#pragma once

#include <cstdint>
#include <string_view>

namespace demo3 {

// The loop's picture_state. Positions 20 to 25 each act only on the state that is due for them.
enum class PictureState : std::int32_t {
  first_due = 0,  // set by the earth's first row trigger (position 13) and by the credits (25)
  second_due = 1,  // the start value; also the state in which position 24 fades to black
  third_due = 2,  // also the state in which position 25 shows the credits
  third_again_due = 3,
};

struct PicturePass {
  std::string_view picture;  // loaded under black and faded in; empty: none
  bool black_first = false;  // before that load, present the frame once under the black palette
  bool overlay = false;  // then lay assembly and pitihan over it at half value and present
  bool fade_to_black = false;
  PictureState next = PictureState::first_due;
};

// One pass of positions 20 to 24; any other position does nothing and keeps the state.
PicturePass picture_pass(std::uint32_t position, PictureState state);

}  // namespace demo3
