// The capture trace: one line per poll, key, mode switch, palette upload, present, retrace wait,
// volume change and millisecond wait, with CRC-32s of palettes and frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/offline/checked_file.h"
#include "platform/platform.h"

namespace demo3 {

// The zlib CRC-32 as 8 lowercase hex digits.
std::string crc32_hex(const std::uint8_t* data, std::size_t size);

class Trace {
 public:
  // False with the reason when the file cannot be created.
  bool open(const std::string& path, std::string& error) { return file_.open(path, error); }
  // Whether lines go anywhere: without a file the checksums need not be computed.
  bool is_open() const { return file_.is_open(); }
  void line(std::string_view text);
  // False with the reason when a line failed to reach the file.
  bool close(std::string& error) { return file_.close(error); }

 private:
  CheckedFile file_;
};

}  // namespace demo3
