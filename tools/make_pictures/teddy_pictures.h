// "TEDDY1.PCX" to "TEDDY3.PCX": three teddy bear scenes for the picture sequence, each with its own palette.
#pragma once

#include "picture.h"

namespace pictures {

Picture make_teddy_portrait();
Picture make_teddy_night();
// Keeps entries 192..239 for the logo ramp and 1, 3 and 255 for the halved starfield logo, and calm,
// dark ground where the logos fall.
Picture make_teddy_sunset();

}  // namespace pictures
