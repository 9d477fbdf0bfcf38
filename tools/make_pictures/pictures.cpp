// The list of pictures and the overlay of the last one.
#include "pictures.h"

#include "earth.h"
#include "font_picture.h"
#include "sheet.h"
#include "teddy_pictures.h"
#include "water_floor.h"

namespace pictures {

// Builds each picture anew and pairs it with its file name; a second entry point lays two of the
// sheet's logos over a copy of a finished teddy picture.
std::vector<NamedPicture> make_all_pictures() {
  std::vector<NamedPicture> all;
  all.push_back({"KIVI.PCX", make_sheet()});
  all.push_back({"ERROR.PCX", make_water_floor()});
  all.push_back({"EARTH.PCX", make_earth()});
  all.push_back({"FONTMAP.PCX", make_font_picture()});
  all.push_back({"TEDDY1.PCX", make_teddy_portrait()});
  all.push_back({"TEDDY2.PCX", make_teddy_night()});
  all.push_back({"TEDDY3.PCX", make_teddy_sunset()});
  return all;
}

Picture third_picture_with_logos(const Picture& teddy3, const Picture& sheet) {
  Picture shown = teddy3;
  // Zero sheet values leave the teddy showing through. The copy keeps the teddy's palette, so
  // halved values take their colours from there.
  draw_halved(shown, sheet, kAssemblyRect, kAssemblyX, kAssemblyY);
  draw_halved(shown, sheet, kPitihanRect, kPitihanX, kPitihanY);
  return shown;
}

}  // namespace pictures
