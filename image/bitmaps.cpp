#include "image/bitmaps.h"
namespace demo3 {
void bload(Bitmap&, int, int, float, float, int, int, const std::uint8_t*, int, int, int) {}
void bdraw_special(Bitmap&, Frame&) {}
void bdraw(Bitmap&, Frame&) {}
void cut_bitmaps(Demo&) {}
}  // namespace demo3
