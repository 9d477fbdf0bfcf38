// Serialises a module to the bytes of an Impulse Tracker (.it) file.
#pragma once

#include <cstdint>
#include <vector>

#include "it_module.h"

namespace make_music {

// Throws std::invalid_argument when the module breaks a limit of the format.
std::vector<std::uint8_t> write_it(const Module& module);

}  // namespace make_music
