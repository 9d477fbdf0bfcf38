// The credits scene of position 25: the one credits frame with its seven lines, its presents, its
// fade-in and its own poll, once the picture sequence has handed over.
#include "effects/credits_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo3.h"
#include "effects/credits.h"
#include "support/fake_platform.h"
#include "support/font_fixture.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

constexpr int at(int x, int y) { return y * kScreenWidth + x; }

std::string crc(const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); }

using testing::cell_column;
using testing::cell_row;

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
    build_font_strip(platform, show.doublebuffer, show.fontmap);
  }

  LoopEntry run() { return credits_scene(demo->stage, show, PlayStatus{25, 25, 0, 0, 0}); }

  Palette font_palette{};
  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
  Show& show = demo->show;
};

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
  show.ramp_pal.fill(50);
  show.picture_state = PictureState::third_due;
  platform.keep_frames = true;
  platform.statuses = {{25, 25, 7}};
  EXPECT_EQ(run(), LoopEntry::poll);

  EXPECT_EQ(show.picture_state, PictureState::first_due);
  EXPECT_EQ(show.ramp_pal, font_palette);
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
  // One poll of its own after the fade, whose status nothing acts on before the loop polls again.
  EXPECT_EQ(platform.events.back(), "poll 25 25 7");

  EXPECT_EQ(read_text(text), (std::vector<std::string>{
                                 "3,10: KREETS:",
                                 "3,20:RED GECKO",
                                 "3,30:  TOLVAN",
                                 "3,40:    QUASTOR",
                                 "20,100:DO NOT TAKE IT SERIOUSLY!",
                                 "20,140:WE DID NOT HARM ANIMALS!",
                                 "100,170:IF IT REALLY MATTERS.",
                             }));

  // It stays: later polls of position 25 find the first picture due, not the credits.
  platform.events.clear();
  run();
  EXPECT_TRUE(platform.events.empty());
}

TEST_F(Credits, NothingHappensUnlessThePictureSequenceHandedOver) {
  for (PictureState state :
       {PictureState::first_due, PictureState::second_due, PictureState::third_again_due}) {
    SCOPED_TRACE(static_cast<int>(state));
    show.picture_state = state;
    EXPECT_EQ(run(), LoopEntry::poll);
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(show.picture_state, state);
  }
}

}  // namespace
}  // namespace demo3
