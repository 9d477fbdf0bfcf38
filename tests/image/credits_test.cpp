// The credits: the font strip's two bands, glyph transparency, and the one credits frame of
// position 25 with its seven lines, its presents and its fade-in.
#include "image/credits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

constexpr int at(int x, int y) { return y * kScreenWidth + x; }

std::string crc(const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); }

// Where cell n lies in the font picture: codes 0..47 in the top band, 48..90 in the one below.
int cell_column(int n) { return n < 48 ? 6 * n : 6 * (n - 48); }
int cell_row(int n) { return n < 48 ? 0 : 6; }

// Reads back a frame drawn with solid cells of value code + 1 as "column,row:text" lines; a cell
// that is not a solid 6x6 block ends its line early, so the comparison catches it.
std::vector<std::string> read_text(const Frame& frame) {
  std::vector<std::string> lines;
  Frame rest = frame;
  for (int y = 0; y + 6 <= kScreenHeight; ++y) {
    for (int x = 0; x + 6 <= kScreenWidth; ++x) {
      if (rest[at(x, y)] == 0) continue;
      std::string line = std::to_string(x) + "," + std::to_string(y) + ":";
      for (int cx = x; cx + 6 <= kScreenWidth && rest[at(cx, y)] != 0; cx += 6) {
        std::uint8_t value = rest[at(cx, y)];
        for (int r = 0; r < 6; ++r) {
          for (int k = 0; k < 6; ++k) {
            if (rest[at(cx + k, y + r)] != value) return lines;
            rest[at(cx + k, y + r)] = 0;
          }
        }
        line += static_cast<char>(value - 1);
      }
      lines.push_back(line);
    }
  }
  return lines;
}

class Credits : public ::testing::Test {
 protected:
  void load_font(const Frame& picture) {
    font_palette.fill(33);
    platform.files["FONTMAP.PCX"] = testing::pcx_file(picture, font_palette);
    build_font_strip(*demo);
  }

  Palette font_palette{};
  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
};

TEST_F(Credits, FontStripTakesTwoBandsOfTheTopTwelveRows) {
  Frame picture;
  picture.fill(0xEE);  // never read: rows 12 on, and columns 258 on in the lower band
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < (y < 6 ? 288 : 258); ++x)
      picture[at(x, y)] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
  }
  load_font(picture);
  ASSERT_EQ(demo->fontmap.size(), 3276U);

  for (int n = 0; n <= 90; ++n) {
    SCOPED_TRACE(n);
    Frame frame{};
    font(demo->fontmap, frame, 100, 50, static_cast<std::uint8_t>(n));
    for (int r = 0; r < 6; ++r) {
      for (int k = 0; k < 6; ++k) {
        ASSERT_EQ(frame[at(100 + k, 50 + r)], picture[at(cell_column(n) + k, cell_row(n) + r)])
            << r << "," << k;
      }
    }
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), kFrameSize - 36);
  }
}

TEST_F(Credits, GlyphPixelsOfZeroLeaveTheFrameAlone) {
  std::vector<std::uint8_t> strip(kFontStripSize, 0);
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 6; ++k) strip[r * kFontStripWidth + 6 * 'A' + k] = (r + k) % 2 == 0 ? 5 : 0;
  }
  Frame frame;
  frame.fill(7);
  string(strip, frame, 10, 20, "AA");
  for (int r = 0; r < 6; ++r) {
    for (int k = 0; k < 12; ++k)
      EXPECT_EQ(frame[at(10 + k, 20 + r)], (r + k) % 2 == 0 ? 5 : 7) << r << "," << k;
  }
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 5), 36);
  string(strip, frame, 10, 40, "");
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 5), 36);
}

TEST_F(Credits, SevenLinesAreDrawnOnBlackAndFadedInOnce) {
  // Every cell a solid block of its code plus one, so the frame can be read back as text.
  Frame picture{};
  for (int n = 0; n <= 90; ++n) {
    for (int r = 0; r < 6; ++r) {
      for (int k = 0; k < 6; ++k)
        picture[at(cell_column(n) + k, cell_row(n) + r)] = static_cast<std::uint8_t>(n + 1);
    }
  }
  load_font(picture);
  demo->ramp_pal.fill(50);
  demo->picture_state = 2;
  platform.keep_frames = true;
  demo->music.position = 25;
  credits_scene(*demo);

  EXPECT_EQ(demo->picture_state, 0);
  EXPECT_EQ(demo->ramp_pal, font_palette);
  ASSERT_EQ(platform.presented.size(), 65U);
  const Frame& text = platform.presented[1];
  const Frame blank{};
  ASSERT_EQ(platform.events.size(), 3U + 2 * 63 + 1);
  EXPECT_EQ(platform.events[0], "present " + crc(blank));
  EXPECT_EQ(platform.events[1], "setpal " + crc(font_palette));
  EXPECT_EQ(platform.events[2], "present " + crc(text));
  for (std::size_t step = 0; step < 63; ++step)
    EXPECT_EQ(platform.events[4 + 2 * step], "present " + crc(text));
  EXPECT_EQ(platform.events[3 + 2 * 62], "setpal " + crc(font_palette));
  EXPECT_EQ(platform.events.back().rfind("poll ", 0), 0U);

  EXPECT_EQ(read_text(text), (std::vector<std::string>{
                                 "3,10: KREETS:",
                                 "3,20:RED GECKO",
                                 "3,30:  TOLVAN",
                                 "3,40:    QUASTOR",
                                 "20,100:DO NOT TAKE IT SERIOUSLY!",
                                 "20,140:WE DID NOT HARM ANIMALS!",
                                 "100,170:IF IT REALLY MATTERS.",
                             }));

  // It stays: later polls of position 25 find picture_state 0.
  platform.events.clear();
  credits_scene(*demo);
  EXPECT_TRUE(platform.events.empty());
}

TEST_F(Credits, NothingHappensUnlessThePictureSequenceHandedOver) {
  for (std::int32_t state : {0, 1, 3}) {
    SCOPED_TRACE(state);
    demo->picture_state = state;
    credits_scene(*demo);
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(demo->picture_state, state);
  }
}

}  // namespace
}  // namespace demo3
