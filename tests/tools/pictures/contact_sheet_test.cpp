// The README's contact sheet shows the pictures as they are drawn now.
#include "contact_sheet.h"

#include <gtest/gtest.h>

#include "picture_checks.h"
#include "support/command_on_path.h"

namespace pictures {
namespace {

// Draws the contact sheet afresh in memory and compares it byte for byte with the committed PNG,
// which ImageMagick decodes to RGB.
TEST(ContactSheet, CommittedImageMatchesThePicturesOfThisSource) {
  if (!demo3::testing::command_on_path("convert") || !demo3::testing::command_on_path("identify"))
    GTEST_SKIP()
        << "ImageMagick's convert and identify not found (scripts/install-deps.sh --test installs them)";
  const RgbImage fresh = contact_sheet(make_all_pictures());
  const auto committed =
      testing::imagemagick_rgb(std::filesystem::path(DEMO3_SOURCE_DIR) / "docs" / "pictures.png");
  // A file that can't be read decodes to no bytes at all, so the size check catches it before the
  // contents are compared.
  ASSERT_EQ(committed.size(), fresh.rgb.size()) << "docs/pictures.png is missing or of another size";
  EXPECT_TRUE(committed == fresh.rgb)
      << "docs/pictures.png is out of date: build the pictures_contact_sheet target";
}

}  // namespace
}  // namespace pictures
