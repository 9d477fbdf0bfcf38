// The picture sequence of positions 20 to 24: three pictures faded in from black, the third again
// with two bitmaps at half intensity, then a fade to black that hands over to the credits.
#pragma once

namespace demo3 {

struct Demo;

// One pass of positions 20 to 24.
void picture_sequence_scene(Demo& demo);

}  // namespace demo3
