// Through UTF-8 and iconv, which knows every charset a locale may name and, given rules to follow,
// transliterates what a charset lacks.
#include "platform/common/locale_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <utility>

namespace demo3 {

std::string locale_charset() {
  // Asks the C library how the environment's locale encodes text, without changing the
  // program's own locale (number formatting stays "C").
  locale_t probe = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (probe == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string charset = nl_langinfo_l(CODESET, probe);
  freelocale(probe);
  return charset;
}

std::string cp437_to_charset(std::string_view cp437_text, const std::string& charset) {
  if (charset == "UTF-8" || charset == "utf8") return cp437_to_utf8(cp437_text);
  std::string out;
  iconv_t converter = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("ASCII//TRANSLIT", "UTF-8");
  // The C library transliterates by the rules of the thread's locale, and the C locale has none:
  // C.UTF-8's take the accent off a letter.
  locale_t rules = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  locale_t before = rules != static_cast<locale_t>(nullptr) ? uselocale(rules) : nullptr;
  for (char byte : cp437_text) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      out += byte;
      continue;
    }
    std::string character = cp437_to_utf8(std::string_view(&byte, 1));
    char converted[16];
    char* in = character.data();
    std::size_t in_left = character.size();
    char* at = converted;
    std::size_t out_left = sizeof converted;
    bool done = converter != reinterpret_cast<iconv_t>(-1) &&
                iconv(converter, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1) &&
                in_left == 0;
    out.append(done ? std::string_view(converted, static_cast<std::size_t>(at - converted)) : "?");
  }
  if (before != nullptr) uselocale(before);
  if (rules != static_cast<locale_t>(nullptr)) freelocale(rules);
  if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
  return out;
}

Cp437Console::Conversion to_charset(std::string charset) {
  return [charset = std::move(charset)](std::string_view cp437_text) {
    return cp437_to_charset(cp437_text, charset);
  };
}

}  // namespace demo3
