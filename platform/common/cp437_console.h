// Standard output for the show's texts, which are code page 437 bytes: in a UTF-8 locale each byte
// above 127 becomes its UTF-8 character ("ö", byte 0x94, becomes U+00F6), otherwise bytes pass as they are.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace demo3 {

std::string cp437_to_utf8(std::string_view cp437_text);
// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) asks for UTF-8.
bool locale_is_utf8();

class Cp437Console : public Console {
 public:
  // Writes straight to the file descriptor, unbuffered. The first write that fails (a closed pipe, a
  // full disk) is said once on standard error under the program's name; the show goes on.
  Cp437Console(int fd, bool utf8, std::string program) : fd_(fd), utf8_(utf8), program_(std::move(program)) {}
  void write(std::string_view cp437_text) override;

 private:
  int fd_;
  bool utf8_;
  std::string program_;
  bool failed_ = false;
};

}  // namespace demo3
