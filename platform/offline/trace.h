// The capture trace: one line per poll, key, mode switch, palette upload, present, retrace wait,
// volume change and millisecond wait, with CRC-32s of palettes and frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace demo3 {

// The zlib CRC-32 as 8 lowercase hex digits.
std::string crc32_hex(const std::uint8_t* data, std::size_t size);

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;
  ~Trace();
  // False when the file cannot be created.
  bool open(const std::string& path);
  void line(std::string_view text);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace demo3
