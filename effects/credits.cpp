// The credits' seven lines and where each starts on the frame.
#include "effects/credits.h"

#include <string_view>

namespace demo3 {
namespace {

struct CreditLine {
  int x;
  int y;
  std::string_view text;
};

// The leading blanks are drawn as space cells and indent the names.
constexpr CreditLine kCreditLines[] = {
    {3, 10, " KREETS:"},
    {3, 20, "RED GECKO"},
    {3, 30, "  TOLVAN"},
    {3, 40, "    QUASTOR"},
    {20, 100, "DO NOT TAKE IT SERIOUSLY!"},
    {20, 140, "WE DID NOT HARM ANIMALS!"},
    {100, 170, "IF IT REALLY MATTERS."},
};

}  // namespace

void draw_credits(const FontStrip& fontmap, Frame& frame) {
  for (const CreditLine& line : kCreditLines) string(fontmap, frame, line.x, line.y, line.text);
}

}  // namespace demo3
