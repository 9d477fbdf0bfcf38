// The PCX encoder: its header, the rules of its code stream, and round trips through both readers.
#include "pcx_encoder.h"

#include <gtest/gtest.h>

#include <functional>

#include "picture_checks.h"
#include "support/command_on_path.h"

namespace pictures {
namespace {

// Encodes made-up pictures and checks the bytes from three sides: header fields at fixed offsets,
// the run-length stream's rules through stream_problems, and decoding by the show's reader and by
// ImageMagick. The last three tests share kPatterns, which picture_of turns into full pictures
// with a palette of 256 different colours. The ImageMagick round trip is skipped where its
// commands are not installed.
TEST(PcxEncoder, HeaderDescribesOnePlaneOf8BitPixels320Wide) {
  Picture picture;
  picture.height = 135;
  picture.pixels.resize(kWidth * 135);
  const auto file = encode_pcx(picture);
  struct Field {
    const char* name;
    std::size_t offset;
    int bytes, value;
  };
  // The maxima are inclusive: 320 columns end at 319 and 135 rows at 134.
  for (const Field& f : {Field{"manufacturer", 0, 1, 10},
                         {"version", 1, 1, 5},
                         {"encoding", 2, 1, 1},
                         {"bits per pixel", 3, 1, 8},
                         {"xmin", 4, 2, 0},
                         {"ymin", 6, 2, 0},
                         {"xmax", 8, 2, 319},
                         {"ymax", 10, 2, 134},
                         {"planes", 65, 1, 1},
                         {"bytes per line", 66, 2, 320}}) {
    EXPECT_EQ(f.bytes == 1 ? file[f.offset] : testing::header_word(file, f.offset), f.value) << f.name;
  }
}

struct Pattern {
  const char* name;
  // Must return 0 to 255, since picture_of narrows the result to a byte.
  std::function<int(int x, int y)> pixel;
};

// Rows that trip encoders: values a code byte could be mistaken for, runs longer than a code holds,
// and runs that would go on into the next row.
const Pattern kPatterns[] = {
    {"every value in turn", [](int x, int y) { return (x + y) % 256; }},
    {"192 everywhere", [](int, int) { return 192; }},
    {"255 in full rows", [](int, int) { return 255; }},
    {"one value throughout", [](int, int) { return 7; }},
    {"runs of 64 across row ends", [](int x, int y) { return ((y * kWidth + x) / 64) % 2 ? 200 : 3; }},
    {"alternating high and low", [](int x, int) { return x % 2 ? 193 : 0; }},
};

Picture picture_of(const Pattern& pattern) {
  Picture picture;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) picture.at(x, y) = static_cast<std::uint8_t>(pattern.pixel(x, y));
  }
  // Components stay within the palette's 0 to 63, and no two entries are alike, so a wrong pixel
  // value shows as a wrong colour. Entry 70, for example, becomes 6, 57, 17.
  for (int i = 0; i < 256; ++i) {
    picture.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64),
                                                    static_cast<std::uint8_t>(63 - i % 64),
                                                    static_cast<std::uint8_t>(i / 4)};
  }
  return picture;
}

TEST(PcxEncoder, StreamKeepsRunsWithinRowsAndCodesUnambiguous) {
  for (const Pattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    EXPECT_EQ(testing::stream_problems(encode_pcx(picture_of(pattern))), std::vector<std::string>{});
  }
}

TEST(PcxEncoder, ShowReaderGetsBackEveryPixelAndPaletteComponent) {
  for (const Pattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    const Picture picture = picture_of(pattern);
    const auto decoded = testing::read_with_show_reader(encode_pcx(picture));
    // Only as many pixels as the picture has are compared, so the decoded frame must be at least
    // that large.
    EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), decoded->pixels.begin()));
    for (std::size_t i = 0; i < 256; ++i) {
      const Rgb c = picture.palette[i];
      // The reader's palette is one flat run of bytes, three to an entry: entry 2 sits at 6, 7 and
      // 8.
      ASSERT_EQ((Rgb{decoded->palette[3 * i], decoded->palette[3 * i + 1], decoded->palette[3 * i + 2]}), c)
          << "entry " << i;
    }
  }
}

TEST(PcxEncoder, ImageMagickSeesTheSamePixelsThroughFullRangePalette) {
  if (!demo3::testing::command_on_path("convert") || !demo3::testing::command_on_path("identify"))
    GTEST_SKIP()
        << "ImageMagick's convert and identify not found (scripts/install-deps.sh --test installs them)";
  for (const Pattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    const Picture picture = picture_of(pattern);
    // Each pattern overwrites the same file, so it has to be written and decoded before the next
    // one comes.
    const auto path = std::filesystem::path(::testing::TempDir()) / "pattern.pcx";
    testing::write_file(path, encode_pcx(picture));
    const auto rgb = testing::imagemagick_rgb(path);
    // This must hold before the loop below, which indexes three bytes a pixel; a failed conversion
    // yields none.
    ASSERT_EQ(rgb.size(), picture.pixels.size() * 3);
    // Widens 6 bits to 8 by repeating the top two bits at the bottom: 32 becomes 128 + 2 = 130,
    // and 0 stays 0.
    const auto full = [](std::uint8_t c) { return (c << 2) | (c >> 4); };  // 63 shows as 255
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      const Rgb c = picture.palette[picture.pixels[i]];
      ASSERT_EQ((std::array<int, 3>{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}),
                (std::array<int, 3>{full(c.r), full(c.g), full(c.b)}))
          << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace pictures
