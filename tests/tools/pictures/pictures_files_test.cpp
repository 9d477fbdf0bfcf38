// The seven picture files: names, headers, code streams, and the same decoding by our reader and ImageMagick.
#include <gtest/gtest.h>

#include "pcx_encoder.h"
#include "picture_checks.h"
#include "pictures.h"
#include "support/command_on_path.h"

namespace pictures {
namespace {

// Encodes all pictures once for the whole suite and lets the tests examine the resulting files
// from memory. SetUpTestSuite fills the static list behind files() before the first test, and the
// tests only read it. They check names and order, header fields and code streams, then write each
// file out so that ImageMagick's decoding can be held against the show reader's, and finally draw
// and encode everything again to compare the bytes.
class PictureFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const NamedPicture& p : make_all_pictures()) files().push_back({p.file_name, encode_pcx(p.picture)});
  }
  struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  static std::vector<File>& files() {
    static std::vector<File> all;
    return all;
  }
};

TEST_F(PictureFiles, AreTheSevenTheShowOpens) {
  std::vector<std::string> names;
  for (const File& f : files()) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"KIVI.PCX", "ERROR.PCX", "EARTH.PCX", "FONTMAP.PCX",
                                             "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"}));
}

TEST_F(PictureFiles, Are320WideWithRowsTheShowReadsAndCleanStreams) {
  for (const File& f : files()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.bytes[1], 5);
    EXPECT_EQ(testing::header_word(f.bytes, 4), 0);
    EXPECT_EQ(testing::header_word(f.bytes, 6), 0);
    EXPECT_EQ(testing::header_word(f.bytes, 8), 319);
    EXPECT_EQ(testing::header_word(f.bytes, 66), 320);
    const int rows = testing::header_word(f.bytes, 10) + 1;
    EXPECT_LE(rows, 200);
    // Together with the limit of 200 above, this fixes the full-screen pictures at exactly 200
    // rows. The font needs 12 for its two bands of 6-pixel cells.
    EXPECT_GE(rows, f.name == "KIVI.PCX" ? 135 : f.name == "FONTMAP.PCX" ? 12 : 200);
    EXPECT_EQ(testing::stream_problems(f.bytes), std::vector<std::string>{});
  }
}

TEST_F(PictureFiles, ShowReaderAndImageMagickAgreeOnPixelsAndPalette) {
  if (!demo3::testing::command_on_path("convert") || !demo3::testing::command_on_path("identify"))
    GTEST_SKIP()
        << "ImageMagick's convert and identify not found (scripts/install-deps.sh --test installs them)";
  for (const File& f : files()) {
    SCOPED_TRACE(f.name);
    const auto path = std::filesystem::path(::testing::TempDir()) / f.name;
    testing::write_file(path, f.bytes);
    const auto ours = testing::read_with_show_reader(f.bytes);
    const auto map = testing::imagemagick_colormap(path);
    ASSERT_EQ(map.size(), 768U);
    // ImageMagick gives 8-bit components and the show's palette holds 6-bit ones, so dividing by 4
    // brings them to one scale: 255 becomes 63.
    for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(map[i] / 4, ours->palette[i]) << "palette byte " << i;
    const auto rgb = testing::imagemagick_rgb(path);
    // Counts only the rows the file holds; KIVI.PCX and FONTMAP.PCX may have fewer than a full
    // screen.
    const std::size_t pixels = static_cast<std::size_t>(testing::header_word(f.bytes, 10) + 1) * 320;
    ASSERT_EQ(rgb.size(), pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
      for (std::size_t c = 0; c < 3; ++c) {
        // ImageMagick returns colours, not palette indices, so our index is looked up in our
        // palette first.
        ASSERT_EQ(rgb[3 * i + c] / 4, ours->palette[ours->pixels[i] * 3U + c]) << "pixel " << i;
      }
    }
  }
}

// Fails if drawing or encoding depends on anything that changes between two runs in one process,
// such as an unseeded random source or leftover state.
TEST_F(PictureFiles, AreTheSameBytesEveryTime) {
  const auto again = make_all_pictures();
  for (std::size_t i = 0; i < files().size(); ++i)
    EXPECT_EQ(encode_pcx(again[i].picture), files()[i].bytes) << files()[i].name;
}

}  // namespace
}  // namespace pictures
