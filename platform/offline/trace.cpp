// The capture trace, one line per event, with the CRC-32 that frames and palettes are named by.
#include "platform/offline/trace.h"

#include <zlib.h>

#include <cstdio>

namespace demo3 {

std::string crc32_hex(const std::uint8_t* data, std::size_t size) {
  auto crc = crc32(0L, data, static_cast<uInt>(size));
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

void Trace::line(std::string_view text) {
  if (!file_.is_open()) return;
  file_.write(text.data(), text.size());
  file_.write("\n", 1);
}

}  // namespace demo3
