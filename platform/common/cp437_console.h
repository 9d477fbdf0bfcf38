// Standard output for the show's texts, which are code page 437 bytes, converted for the terminal: to
// UTF-8 each byte above 127 becomes its character ("ö", byte 0x94, becomes U+00F6); the desktop
// programs convert to their locale's charset (platform/common/locale_charset.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace demo3 {

std::string cp437_to_utf8(std::string_view cp437_text);

class Cp437Console : public Console {
 public:
  using Conversion = std::function<std::string(std::string_view cp437_text)>;
  // Writes straight to the file descriptor, unbuffered, each text as `convert` gives it. The first write
  // that fails (a closed pipe, a full disk) is said once on standard error under the program's name; the
  // show goes on.
  Cp437Console(int fd, Conversion convert, std::string program)
      : fd_(fd), convert_(std::move(convert)), program_(std::move(program)) {}
  void write(std::string_view cp437_text) override;

 private:
  int fd_;
  Conversion convert_;
  std::string program_;
  bool failed_ = false;
};

}  // namespace demo3
