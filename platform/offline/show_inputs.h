// The files the show reads from its directory, so that the capture can refuse, before it writes
// anything, an output that would overwrite one of them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace demo3 {

inline constexpr std::array<std::string_view, 8> kShowInputs = {"compomu6.it", "KIVI.PCX",    "ERROR.PCX",
                                                                "EARTH.PCX",   "FONTMAP.PCX", "TEDDY1.PCX",
                                                                "TEDDY2.PCX",  "TEDDY3.PCX"};

// Whether the outputs may be written: false, with the reason, when one is an input of the show in one of
// `show_directories`, found as the show finds it, or two name the same file.
bool outputs_allowed(const std::vector<std::filesystem::path>& show_directories,
                     const std::vector<std::filesystem::path>& outputs, std::string& error);

}  // namespace demo3
