// The PCX reader: run-length coded 8-bit pixels into a 320-wide picture, and the 256-colour palette.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace demo3 {

// Decodes the pixels of a whole file held in memory into the picture, as loadpcx does.
void decode_pcx_pixels(std::span<const std::uint8_t> file, Frame& picture);
// Reads the last 768 bytes of the file as a palette of components 0..63, as loadpal does.
void decode_pcx_palette(std::span<const std::uint8_t> file, Palette& palette);

// Open the named file in the current directory; a file that cannot be opened ends the program, the
// palette's failure in text mode.
void loadpcx(FileSystem& files, std::string_view file_name, Frame& picture);
void loadpal(FileSystem& files, std::string_view file_name, Palette& palette);

}  // namespace demo3
