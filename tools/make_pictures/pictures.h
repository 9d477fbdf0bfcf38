// The seven pictures of the show, each under the file name the show opens.
#pragma once

#include <string>
#include <vector>

#include "picture.h"

namespace pictures {

struct NamedPicture {
  std::string file_name;
  Picture picture;
};

// In the order the show first reads them.
std::vector<NamedPicture> make_all_pictures();

// Where the third teddy picture shows the sheet's two logos at half value.
inline constexpr int kAssemblyX = 17, kAssemblyY = 100;
inline constexpr int kPitihanX = 2, kPitihanY = 2;

// The third teddy picture as the show leaves it with both logos drawn over it.
Picture third_picture_with_logos(const Picture& teddy3, const Picture& sheet);

}  // namespace pictures
