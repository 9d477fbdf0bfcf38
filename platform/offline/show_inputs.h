// The files the show reads from its directory, so that the capture can refuse, before it writes
// anything, an output that would overwrite one of them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo3 {

inline constexpr std::array<std::string_view, 8> kShowInputs = {"compomu6.it", "KIVI.PCX",    "ERROR.PCX",
                                                                "EARTH.PCX",   "FONTMAP.PCX", "TEDDY1.PCX",
                                                                "TEDDY2.PCX",  "TEDDY3.PCX"};

// Why the outputs cannot be written (one is an input of the show in one of `show_directories`, found
// as the show finds it, or two name the same file); nothing when they can.
std::optional<std::string> outputs_refused(const std::vector<std::filesystem::path>& show_directories,
                                           const std::vector<std::filesystem::path>& outputs);

}  // namespace demo3
