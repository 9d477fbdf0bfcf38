// A contact sheet of the pictures, each shown through its own palette, for the README.
#pragma once

#include <vector>

#include "pictures.h"
#include "png_writer.h"

namespace pictures {

// A grid of four columns: the seven pictures, then the third teddy picture with its logos, each with its name
// below.
RgbImage contact_sheet(const std::vector<NamedPicture>& all);

}  // namespace pictures
