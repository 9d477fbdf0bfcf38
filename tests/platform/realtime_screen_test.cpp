// The window's geometry: the 4:3 picture and its border on any window size, the crisp upscale, the
// first window size on a few desktops, and the 6-bit to 8-bit colour map.
#include <gtest/gtest.h>

#include "platform/common/screen_geometry.h"
#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

TEST(PictureRect, FillsTheWindowAt4To3WithCentredBorders) {
  struct Case {
    Size window;
    Rect picture;
  };
  const Case cases[] = {
      {{1280, 960}, {0, 0, 1280, 960}},  // exactly 4:3: no border
      {{1920, 1080}, {240, 0, 1440, 1080}},  // wide: bars left and right
      {{800, 800}, {0, 100, 800, 600}},  // tall: bars above and below
      {{1000, 700}, {33, 0, 933, 700}},  // 933.3 rounds to 933
      {{1001, 1000}, {0, 124, 1001, 751}},  // 750.75 rounds to 751
      {{320, 200}, {26, 0, 267, 200}},  // the frame's own size is wider than 4:3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    EXPECT_EQ(picture_rect(c.window), c.picture);
  }
}

TEST(PictureRect, PixelPerfectIsTheLargestWholeMultipleThatFits) {
  struct Case {
    Size window;
    Rect picture;
  };
  const Case cases[] = {
      {{1000, 700}, {20, 50, 960, 600}},  // 3x3 blocks, where 4:3 would blend every column
      {{1920, 1080}, {160, 40, 1600, 1000}},  // the height allows 5
      {{640, 480}, {0, 40, 640, 400}},
      {{320, 200}, {0, 0, 320, 200}},
      {{300, 300}, {0, 37, 300, 225}},  // not even 320x200 fits: at 4:3, as without the choice
      {{20000, 15000}, {7440, 5900, 5120, 3200}},  // no larger than the largest upscale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    Rect picture = picture_rect(c.window, Scaling::pixel_perfect);
    EXPECT_EQ(picture, c.picture);
  }
  // The whole multiples need no linear step: the upscale is the picture itself.
  for (Size window : {Size{1000, 700}, Size{20000, 15000}}) {
    Rect picture = picture_rect(window, Scaling::pixel_perfect);
    EXPECT_EQ(upscale_size({picture.width, picture.height}), (Size{picture.width, picture.height}));
  }
}

TEST(PictureRect, StaysInsideTheWindowAndCloseTo4To3ForEverySize) {
  for (int width = 1; width <= 700; width += 7) {
    for (int height = 1; height <= 700; height += 11) {
      Rect r = picture_rect({width, height});
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.width, width);
      ASSERT_LE(r.y + r.height, height);
      // One side always touches the window, and the other is within rounding of 4:3.
      ASSERT_TRUE(r.width == width || r.height == height);
      ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 4) << width << "x" << height;
      // Centred: the two borders of a side differ by at most a pixel.
      ASSERT_LE(std::abs((width - r.width - r.x) - r.x), 1);
      ASSERT_LE(std::abs((height - r.height - r.y) - r.y), 1);
    }
  }
}

TEST(UpscaleSize, SmallestWholeMultipleCoveringThePicture) {
  struct Case {
    Size picture;
    Size upscaled;
  };
  const Case cases[] = {
      {{1280, 960}, {1280, 1000}},  // 4 across, 4.8 rounds up to 5 down
      {{320, 240}, {320, 400}},    {{1440, 1080}, {1600, 1200}},
      {{267, 200}, {320, 200}},  // never below the frame itself
      {{1, 1}, {320, 200}},        {{20000, 15000}, {5120, 3200}},  // capped; the linear step scales the rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height);
    EXPECT_EQ(upscale_size(c.picture), c.upscaled);
  }
}

TEST(FirstWindowSize, LargestMultipleOf320x240ThatFitsTheDesktop) {
  struct Case {
    Size desktop;
    Size window;
  };
  const Case cases[] = {
      {{1920, 1050}, {1280, 960}},  // a panel takes 30 rows of a 1080p desktop
      {{1280, 1024}, {1280, 960}},  {{1024, 768}, {960, 720}},
      {{3840, 2160}, {2880, 2160}},  // fits exactly
      {{2560, 1400}, {1600, 1200}}, {{800, 600}, {640, 480}},
      {{300, 200}, {320, 240}},  // smaller than one unit: the unit itself
      {{0, 0}, {320, 240}},  // unknown desktop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktop.width << "x" << c.desktop.height);
    EXPECT_EQ(first_window_size(c.desktop), c.window);
  }
}

TEST(VgaComponent, SixBitsSpreadRoundedOverEightBits) {
  EXPECT_EQ(vga_component_to_8bit(0), 0);
  EXPECT_EQ(vga_component_to_8bit(1), 4);
  EXPECT_EQ(vga_component_to_8bit(15), 61);  // the grey flash
  EXPECT_EQ(vga_component_to_8bit(32), 130);
  EXPECT_EQ(vga_component_to_8bit(62), 251);
  EXPECT_EQ(vga_component_to_8bit(63), 255);
  for (int v = 0; v < 64; ++v) {
    // Within half a step of the exact value v * 255 / 63.
    EXPECT_LE(std::abs(vga_component_to_8bit(static_cast<std::uint8_t>(v)) * 63 - v * 255), 32) << v;
  }
}

}  // namespace
}  // namespace demo3
