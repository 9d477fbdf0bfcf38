// The PCX reader on hand-made byte fixtures: run-length codes, the end-of-file fill, the guards that
// keep it inside its target, the palette pass, and the exits for a missing file.
#include "image/pcx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/exit_status.h"
#include "support/fake_platform.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Differs from the 255 of the end-of-file fill and from the 0 of palette padding, so a place that
// was never written can be told from a filled one.
constexpr std::uint8_t kUntouched = 0xAA;

// Only offsets 8..11 of the header matter to the reader; the coded pixels follow at 128.
Bytes raw_pcx(int width, int height, const Bytes& data) {
  Bytes file(128 + data.size(), 0);
  // The header holds the last column and row, not the size, low byte first: a width of 320 is
  // stored as 319, the bytes 0x3F and 0x01.
  file[8] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  file[9] = static_cast<std::uint8_t>((width - 1) >> 8);
  file[10] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  file[11] = static_cast<std::uint8_t>((height - 1) >> 8);
  std::copy(data.begin(), data.end(), file.begin() + 128);
  return file;
}

// The target is filled before decoding, so a test can also see which pixels the reader left alone.
Frame decoded(const Bytes& file) {
  Frame picture;
  picture.fill(kUntouched);
  decode_pcx_pixels(file, picture);
  return picture;
}

struct CodeCase {
  const char* name;
  int pixel_count;
  Bytes data;
  Bytes expected;  // the decoded pixels; the rest of the target keeps its old value
};

TEST(PcxPixels, CodeBytesDecodeAsPixelsOrRuns) {
  // A code above 192 is a run of code minus 192 pixels, and the byte after it is the value
  // whatever its size: 194, 255 gives two pixels of 255. A code of 192 or less is itself a pixel.
  // In the last case 202 starts a run of 10 when only one of the 3 pixels is left, so 2 + 10 = 12
  // are written.
  const CodeCase cases[] = {
      {"192 is a pixel", 2, {192, 0}, {192, 0}},
      {"193 is a run of one", 2, {193, 7, 191}, {7, 191}},
      {"255 is a run of 63", 63, {255, 9}, Bytes(63, 9)},
      {"a run of byte values", 4, {194, 255, 194, 192}, {255, 255, 192, 192}},
      {"a run passing the pixel count is written whole",
       3,
       {194, 3, 202, 4},
       {3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame picture = decoded(raw_pcx(c.pixel_count, 1, c.data));
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), picture.begin()));
    // The first pixel after the expected ones shows that decoding stopped there.
    EXPECT_EQ(picture[c.expected.size()], kUntouched);
  }
}

TEST(PcxPixels, FileEndingEarlyFillsTheRestWith255) {
  // Three pixels are decoded from 5 and the run 194, 6. The other 63997 of the 320 x 200 picture
  // have no data behind them.
  const Frame picture = decoded(raw_pcx(320, 200, {5, 194, 6, 200}));
  EXPECT_EQ(picture[0], 5);
  EXPECT_EQ(picture[1], 6);
  EXPECT_EQ(picture[2], 6);
  // The 200 that starts a run finds its value past the end.
  EXPECT_TRUE(std::all_of(picture.begin() + 3, picture.end(), [](std::uint8_t p) { return p == 255; }));
}

TEST(PcxPixels, FileShorterThanItsHeaderFillsTheWholeTargetWith255) {
  // The missing size bytes read as 255 too: 65536 x 65536 pixels, cut at the target's end.
  const Frame picture = decoded(Bytes{10, 5, 1, 8, 0, 0, 0, 0, 0x3F});
  EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint8_t p) { return p == 255; }));
}

TEST(PcxPixels, PicturesLargerThanTheTargetStopAtItsEnd) {
  // After 63999 single pixels, the code 255 asks for 63 more where one fits. The first 9 is stored
  // and the other 62 must be dropped.
  Bytes exact_then_run(63999, 1);
  exact_then_run.push_back(255);
  exact_then_run.push_back(9);
  const Frame last_run_passes = decoded(raw_pcx(320, 200, exact_then_run));
  EXPECT_EQ(last_run_passes[63998], 1);
  EXPECT_EQ(last_run_passes[63999], 9);

  // 250 is a run of 58. The header promises 128000 pixels, twice the target, so the fill has to
  // stop at the target's end and not at the promised count.
  const Frame tall = decoded(raw_pcx(320, 400, Bytes{250, 7}));
  EXPECT_EQ(tall[0], 7);
  EXPECT_TRUE(std::all_of(tall.begin() + 58, tall.end(), [](std::uint8_t p) { return p == 255; }));
}

TEST(PcxPixels, PixelsAreStoredLinearlyWhateverTheWidth) {
  Frame picture;
  picture.fill(kUntouched);
  Bytes rows(30);
  for (int i = 0; i < 30; ++i) rows[i] = static_cast<std::uint8_t>(i + 1);
  decode_pcx_pixels(raw_pcx(10, 3, rows), picture);
  // A 10-wide picture comes out sheared: its second row starts at pixel 10, not at 320.
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), picture.begin()));
  EXPECT_EQ(picture[30], kUntouched);
  // Pixel 320 starts the second screen row. It would hold 11 if the picture's rows were placed on
  // screen rows.
  EXPECT_EQ(picture[320], kUntouched);
}

TEST(PcxPixels, FullPictureFillsTheTargetAndShorterOneKeepsTheRowsBelow) {
  Frame source;
  // This pattern takes every byte value within its first 768 pixels, so the values of 192 and
  // above, which as bare codes could start runs, are tested too.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 / 3);
  const Palette palette{};

  EXPECT_EQ(decoded(testing::pcx_file(source, palette)), source);

  // A header of two rows is a complete picture of 640 pixels, so the rest keeps its old value. The
  // fill with 255 belongs to files that end before their stated size.
  const Frame two_rows = decoded(testing::pcx_file(source, palette, 2));
  EXPECT_TRUE(std::equal(source.begin(), source.begin() + 640, two_rows.begin()));
  EXPECT_TRUE(
      std::all_of(two_rows.begin() + 640, two_rows.end(), [](std::uint8_t p) { return p == kUntouched; }));
}

TEST(PcxPalette, LastBytesOfTheFileDividedByFour) {
  // Filler of 255 in front would decode to 63, so a palette read from the wrong offset shows at
  // once. It also puts no special marker byte before the palette.
  Bytes file(1000, 0xFF);
  for (int i = 0; i < kPaletteSize; ++i) file.push_back(static_cast<std::uint8_t>(i));
  Palette palette;
  decode_pcx_palette(file, palette);
  // Dividing by 4 brings 8-bit components to the 0 to 63 range of the VGA palette: 3 becomes 0 and
  // 252 becomes 63.
  for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(palette[i], (i % 256) / 4) << "component " << i;
  EXPECT_EQ(palette[3], 0);
  EXPECT_EQ(palette[252], 63);
}

TEST(PcxPalette, FileShorterThanThePaletteIsReadFromItsStartAndPaddedWithZero) {
  Palette palette;
  // Old values in the palette prove that the padding zeros are really written.
  palette.fill(kUntouched);
  decode_pcx_palette(Bytes{8, 255, 4}, palette);
  EXPECT_EQ(palette[0], 2);
  EXPECT_EQ(palette[1], 63);
  EXPECT_EQ(palette[2], 1);
  EXPECT_TRUE(std::all_of(palette.begin() + 3, palette.end(), [](std::uint8_t c) { return c == 0; }));
}

class PcxFiles : public ::testing::Test {
 protected:
  testing::FakePlatform fake;
  Frame picture{};
  Palette palette{};
};

TEST_F(PcxFiles, NamesAreFoundWithoutRegardToCase) {
  Frame source;
  Palette source_palette;
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i % 251);
  // Components stay within 0 to 63, the range a decoded palette can hold, so the round trip can
  // compare equal.
  for (std::size_t i = 0; i < source_palette.size(); ++i)
    source_palette[i] = static_cast<std::uint8_t>(i % 64);
  fake.files["ERROR.PCX"] = testing::pcx_file(source, source_palette);

  loadpcx(fake, "ERROR.pcx", picture);
  loadpal(fake, "error.pcx", palette);
  EXPECT_EQ(picture, source);
  EXPECT_EQ(palette, source_palette);
}

TEST_F(PcxFiles, MissingPictureEndsTheShowWithTheDisplayUnchanged) {
  // The fill shows that the exit comes before anything is written to the picture.
  picture.fill(kUntouched);
  const auto end = testing::end_of([&] { loadpcx(fake, "EARTH.PCX", picture); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(end->message, "O-ou: Tiedostoa ei l\x94ydy!\n");
  EXPECT_EQ(end->screen, MessageScreen::as_it_is);
  EXPECT_TRUE(fake.events.empty());
  EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint8_t p) { return p == kUntouched; }));
}

TEST_F(PcxFiles, MissingPaletteEndsTheShowInTextMode) {
  // Unlike a missing picture, a missing palette has its own message and asks for text mode to show
  // it.
  const auto end = testing::end_of([&] { loadpal(fake, "fontmap.pcx", palette); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(end->message, "Virhe PCX-tiedoston palettia luettaessa: Tiedostoa ei l\x94ydy! - Voi voi!\n");
  EXPECT_EQ(end->screen, MessageScreen::text_mode);
  EXPECT_TRUE(fake.events.empty());
}

}  // namespace
}  // namespace demo3
