// One presented frame written out: a PNG through its palette, the raw 64000 index bytes and the
// 768 palette bytes (components 0..63).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/offline/output_file.h"
#include "platform/platform.h"

namespace demo3 {

// Writes frame-K.png, frame-K.raw and frame-K.pal into the directory, each as one of the outputs;
// false with a reason that names the file on failure.
bool dump_frame(OutputFiles& outputs, const std::filesystem::path& directory, long long frame_number,
                const Frame& frame, const Palette& palette, std::string& error);

// Writes packed 8-bit RGB as a PNG; false with the reason (not naming the file) when it cannot.
bool write_rgb_png(const std::filesystem::path& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb, std::string& error);

}  // namespace demo3
