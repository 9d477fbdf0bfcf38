// How long the show will run on the virtual clock, for the capture's time left: the music up to the
// order position that ends the show (or a key), then the end's fades.
#pragma once

#include <cstdint>
#include <span>

namespace demo3 {

// `key_at_ns` is the moment a key ends the show, or negative. 0 when the module cannot be read or never
// reaches the ending position, and no key is due.
std::int64_t expected_show_ns(std::span<const std::uint8_t> module, std::int64_t key_at_ns);

}  // namespace demo3
