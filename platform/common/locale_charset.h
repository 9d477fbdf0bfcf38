// The desktop programs' console in the user's locale: its character set, and the show's code page
// 437 text in it, transliterated where the charset lacks a character ("o" for "ö" in ASCII, the C
// locale's). The web page's console is UTF-8 alone and goes without this.
#pragma once

#include <string>
#include <string_view>

#include "platform/common/cp437_console.h"

namespace demo3 {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the C library names it:
// "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" (ASCII, the C locale's).
std::string locale_charset();

// Each character as `charset` has it, else transliterated ("ö" as "o"), else "?".
std::string cp437_to_charset(std::string_view cp437_text, const std::string& charset);

// A console's conversion to `charset`.
Cp437Console::Conversion to_charset(std::string charset);

}  // namespace demo3
