// Builds PCX files in memory for tests: 8-bit run-length coded pixels and the 256-colour palette at
// the end, as the show's picture reader expects them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace demo3::testing {

// A width x height picture, rows of `width` bytes; the palette's 0..63 components are stored times 4,
// so that reading the palette back gives the same values.
std::vector<std::uint8_t> pcx_file(std::span<const std::uint8_t> pixels, int width, int height,
                                   const Palette& palette);
// A full 320-wide picture of the given number of rows.
std::vector<std::uint8_t> pcx_file(const Frame& picture, const Palette& palette, int rows = kScreenHeight);

}  // namespace demo3::testing
