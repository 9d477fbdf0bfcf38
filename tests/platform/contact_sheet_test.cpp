// The capture's contact sheet read back: one labelled cell per order position reached, in order,
// each the position's first present through the palette that the video shows for its tick.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "platform/common/vga_colour.h"
#include "platform/offline/contact_sheet.h"
#include "platform/offline/screen_scaler.h"
#include "support/capture_show.h"
#include "support/video_reader.h"

namespace demo3 {
namespace {

class CaptureContactSheet : public testing::CaptureShow {
 protected:
  // The number of the first present after each position's first poll.
  static std::map<int, long long> first_presents(const std::vector<std::string>& trace) {
    std::map<int, long long> first;
    std::set<int> polled;
    long long presents = 0;
    int waiting = -1;
    for (const std::string& line : trace) {
      std::istringstream words(line);
      std::string event;
      words >> event;
      if (event == "poll") {
        int position = -1;
        words >> position;
        if (polled.insert(position).second) waiting = position;
      } else if (event == "present") {
        ++presents;
        if (waiting >= 0) first[waiting] = presents;
        waiting = -1;
      }
    }
    return first;
  }

  // The dump of a present scaled into a cell, as packed RGB.
  std::vector<std::uint8_t> dumped_cell(long long present) {
    CaptureOptions options;
    options.dump_frame = present;
    options.dump_dir = out / "frames";
    EXPECT_EQ(run(options, "dump.txt").status, 0);
    std::string stem = (out / "frames" / ("frame-" + std::to_string(present))).string();
    std::string raw = testing::slurp(stem + ".raw");
    std::string pal = testing::slurp(stem + ".pal");
    Frame frame{};
    Palette palette{};
    std::copy(raw.begin(), raw.end(), frame.begin());
    std::copy(pal.begin(), pal.end(), palette.begin());
    ScreenScaler scaler(ContactSheet::kCellWidth, ContactSheet::kCellHeight, PictureFormat::bgr0);
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_BGR0;
    picture->width = ContactSheet::kCellWidth;
    picture->height = ContactSheet::kCellHeight;
    EXPECT_GE(av_frame_get_buffer(picture, 0), 0);
    scaler.convert(frame, palette, *picture);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const std::uint8_t* p = picture->data[0] + y * picture->linesize[0] + x * 4;
        rgb.insert(rgb.end(), {p[2], p[1], p[0]});
      }
    }
    av_frame_free(&picture);
    return rgb;
  }
};

TEST_F(CaptureContactSheet, OneLabelledCellPerPositionInRowsOfSix) {
  CaptureOptions options;
  options.contact_sheet_path = (out / "sheet.png").string();
  Result result = run(options);
  ASSERT_EQ(result.status, 0);
  std::map<int, long long> first = first_presents(result.trace);
  ASSERT_EQ(first.begin()->first, 0);

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> sheet = testing::read_png_rgb(out / "sheet.png", width, height);
  constexpr int kCellPitchX = ContactSheet::kCellWidth + ContactSheet::kGap;
  constexpr int kCellPitchY = ContactSheet::kCellHeight + ContactSheet::kLabelHeight + ContactSheet::kGap;
  const int positions = 30;  // 0 to 29, the last one ending the show
  ASSERT_EQ(width, ContactSheet::kGap + ContactSheet::kColumns * kCellPitchX);
  ASSERT_EQ(height, ContactSheet::kGap + (positions + 5) / 6 * kCellPitchY);
  auto pixel = [&](int x, int y) { return sheet.data() + (static_cast<std::size_t>(y) * width + x) * 3; };
  EXPECT_EQ(pixel(1, 1)[0], 24);  // the background between cells

  // Every cell has ink in its label band.
  for (int cell = 0; cell < positions; ++cell) {
    int left = ContactSheet::kGap + cell % 6 * kCellPitchX;
    int top = ContactSheet::kGap + cell / 6 * kCellPitchY + ContactSheet::kCellHeight;
    int ink = 0;
    for (int y = top; y < top + ContactSheet::kLabelHeight; ++y) {
      for (int x = left; x < left + 120; ++x) ink += pixel(x, y)[0] > 100;
    }
    EXPECT_GT(ink, 20) << "cell " << cell;
  }

  // The plasma's and the water's first pictures, where no palette follows the present in its tick.
  for (int position : {0, 5}) {
    ASSERT_TRUE(first.contains(position));
    std::vector<std::uint8_t> expected = dumped_cell(first[position]);
    int left = ContactSheet::kGap + position % 6 * kCellPitchX;
    int top = ContactSheet::kGap + position / 6 * kCellPitchY;
    for (int y = 0; y < ContactSheet::kCellHeight; ++y) {
      ASSERT_EQ(std::memcmp(pixel(left, top + y), expected.data() + y * ContactSheet::kCellWidth * 3,
                            ContactSheet::kCellWidth * 3),
                0)
          << "position " << position << " row " << y;
    }
  }
}

TEST(ContactSheetPicture, APaletteLaterInThePresentsRetraceIsTheOneShown) {
  Palette red{};
  red[3] = 63;
  Palette green{};
  green[4] = 63;
  Frame ones;
  ones.fill(1);
  ContactSheet sheet;
  sheet.palette_set(4, red);
  sheet.position_polled(0);
  sheet.presented(5, ones);
  sheet.palette_set(5, green);  // the same retrace: the video shows green, the frame dump red
  sheet.palette_set(6, red);  // the next retrace is another picture
  sheet.presented(6, Frame{});
  sheet.finish(7);
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb = sheet.draw(width, height);
  const std::size_t row = ContactSheet::kGap + 100;
  const std::uint8_t* pixel = rgb.data() + (row * width + 100) * 3;
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], vga_component_to_8bit(63));
  EXPECT_EQ(pixel[2], 0);
}

}  // namespace
}  // namespace demo3
