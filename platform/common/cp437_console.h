// Standard output for the show's texts, which are code page 437 bytes, in the character set of the
// user's locale: in UTF-8 each byte above 127 becomes its character ("ö", byte 0x94, becomes U+00F6);
// a charset without the character gets it transliterated ("o" in ASCII, the C locale's).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace demo3 {

std::string cp437_to_utf8(std::string_view cp437_text);
// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the C library names it:
// "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" (ASCII, the C locale's).
std::string locale_charset();
// Each character as `charset` has it, else transliterated ("ö" as "o"), else "?".
std::string cp437_to_charset(std::string_view cp437_text, const std::string& charset);

class Cp437Console : public Console {
 public:
  // Writes straight to the file descriptor, unbuffered, in `charset`.
  Cp437Console(int fd, std::string charset) : fd_(fd), charset_(std::move(charset)) {}
  void write(std::string_view cp437_text) override;

 private:
  int fd_;
  std::string charset_;
};

}  // namespace demo3
