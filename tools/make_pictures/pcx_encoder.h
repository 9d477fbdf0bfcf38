// Writes a picture as a version 5, 8-bit, run-length coded PCX file with the 256-colour palette at its end.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

namespace pictures {

// The whole file. Runs stop at row ends and at 63 pixels, and every value of 192 or more is written as
// a run, since a lone code byte of 192 reads as a pixel to some readers and as an empty run to others.
std::vector<std::uint8_t> encode_pcx(const Picture& picture);

}  // namespace pictures
