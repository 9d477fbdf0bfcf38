#include "platform/offline/trace.h"

#include <zlib.h>

namespace demo3 {

std::string crc32_hex(const std::uint8_t* data, std::size_t size) {
  auto crc = crc32(0L, data, static_cast<uInt>(size));
  char text[9];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
  return text;
}

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void Trace::line(std::string_view text) {
  if (file_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

}  // namespace demo3
