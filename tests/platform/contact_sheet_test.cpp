// The capture's contact sheet read back: one cell per order position reached, in order, each the
// screen as the video shows it in the middle of the position, labelled with the time it began.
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
#include "tools/common/pixel_font.h"

namespace demo3 {
namespace {

class CaptureContactSheet : public testing::CaptureShow {
 protected:
  // The number of the last present while each position was polled.
  static std::map<int, long long> last_presents(const std::vector<std::string>& trace) {
    std::map<int, long long> last;
    long long presents = 0;
    int position = -1;
    for (const std::string& line : trace) {
      std::istringstream words(line);
      std::string event;
      words >> event;
      if (event == "poll") {
        words >> position;
      } else if (event == "present") {
        last[position] = ++presents;
      }
    }
    return last;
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
  // Two ticks a row, so that each picture's fade-in is over by the middle of its position.
  write_show(testing::straight_song(31, 2));
  CaptureOptions options;
  options.contact_sheet_path = (out / "sheet.png").string();
  Result result = run(options);
  ASSERT_EQ(result.status, 0);
  std::map<int, long long> last = last_presents(result.trace);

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

  // Every cell has ink in its label band, and no two labels are alike: each gives its own start.
  std::set<std::vector<bool>> labels;
  for (int cell = 0; cell < positions; ++cell) {
    int left = ContactSheet::kGap + cell % 6 * kCellPitchX;
    int top = ContactSheet::kGap + cell / 6 * kCellPitchY + ContactSheet::kCellHeight;
    std::vector<bool> band;
    for (int y = top; y < top + ContactSheet::kLabelHeight; ++y) {
      for (int x = left; x < left + 120; ++x) band.push_back(pixel(x, y)[0] > 100);
    }
    EXPECT_GT(std::count(band.begin(), band.end(), true), 20) << "cell " << cell;
    EXPECT_TRUE(labels.insert(band).second) << "cell " << cell << " has the label of another";
  }

  // The pictures stand still once faded in, and the credits stay on through the positions that only
  // wait: the middle of each shows the last picture presented there (26 to 28 present none).
  for (auto [position, shown_by] :
       std::map<int, int>{{20, 20}, {21, 21}, {22, 22}, {23, 23}, {25, 25}, {27, 25}}) {
    SCOPED_TRACE("position " + std::to_string(position));
    ASSERT_TRUE(last.contains(shown_by));
    std::vector<std::uint8_t> expected = dumped_cell(last[shown_by]);
    int left = ContactSheet::kGap + position % 6 * kCellPitchX;
    int top = ContactSheet::kGap + position / 6 * kCellPitchY;
    for (int y = 0; y < ContactSheet::kCellHeight; ++y) {
      ASSERT_EQ(std::memcmp(pixel(left, top + y), expected.data() + y * ContactSheet::kCellWidth * 3,
                            ContactSheet::kCellWidth * 3),
                0)
          << "row " << y;
    }
  }
}

// A synthetic show, one tick a frame: every frame's pixels hold its tick, through a palette whose red
// and green tell the entries apart, so a cell's colour says which tick it shows.
class ContactSheetCells : public ::testing::Test {
 protected:
  static constexpr int kPitchX = ContactSheet::kCellWidth + ContactSheet::kGap;
  static constexpr int kPitchY = ContactSheet::kCellHeight + ContactSheet::kLabelHeight + ContactSheet::kGap;

  void SetUp() override {
    Palette palette{};
    for (int i = 0; i < 256; ++i) {
      palette[i * 3] = static_cast<std::uint8_t>(i % 64);
      palette[i * 3 + 1] = static_cast<std::uint8_t>(i / 64);
    }
    sheet.palette_set(0, palette);
  }
  void present_ticks(std::int64_t first, std::int64_t last) {
    for (std::int64_t tick = first; tick <= last; ++tick) {
      Frame frame;
      frame.fill(static_cast<std::uint8_t>(tick % 256));
      sheet.presented(tick, frame);
    }
  }
  void draw() { rgb = sheet.draw(width, height); }
  const std::uint8_t* pixel(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
  // The entry a cell shows, read back through the palette.
  int shown_entry(int cell) const {
    const std::uint8_t* p = pixel(ContactSheet::kGap + cell % ContactSheet::kColumns * kPitchX + 100,
                                  ContactSheet::kGap + cell / ContactSheet::kColumns * kPitchY + 100);
    const auto component = [](std::uint8_t widened) {
      int c = 0;
      while (c < 63 && vga_component_to_8bit(c) != widened) ++c;
      return c;
    };
    return component(p[0]) + 64 * component(p[1]);
  }
  // The label's ink from its first inked row and column, one sample per enlarged font pixel.
  std::vector<std::string> label_ink(int cell) const {
    const int left = ContactSheet::kGap + cell % ContactSheet::kColumns * kPitchX;
    const int top = ContactSheet::kGap + cell / ContactSheet::kColumns * kPitchY + ContactSheet::kCellHeight;
    const auto ink = [&](int x, int y) { return pixel(x, y)[0] > 100; };
    int x0 = left + ContactSheet::kCellWidth, y0 = top + ContactSheet::kLabelHeight;
    for (int y = top; y < top + ContactSheet::kLabelHeight; ++y) {
      for (int x = left; x < left + ContactSheet::kCellWidth; ++x) {
        if (ink(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y);
      }
    }
    std::vector<std::string> rows;
    for (int y = y0; y < top + ContactSheet::kLabelHeight; y += ContactSheet::kLabelScale) {
      std::string row;
      for (int x = x0; x < left + ContactSheet::kCellWidth; x += ContactSheet::kLabelScale)
        row += ink(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return trimmed(rows);
  }
  static std::vector<std::string> text_ink(const std::string& text) {
    const pictures::Mask mask = pictures::text_mask(text);
    std::vector<std::string> rows;
    for (int y = 0; y < mask.height; ++y) {
      std::string row;
      for (int x = 0; x < mask.width; ++x) row += mask.get(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return trimmed(rows);
  }
  // Without blank rows below and blank columns right of the ink.
  static std::vector<std::string> trimmed(std::vector<std::string> rows) {
    const auto blank = [](const std::string& r) { return r.find('#') == std::string::npos; };
    while (!rows.empty() && blank(rows.back())) rows.pop_back();
    std::size_t end = 0;
    for (const std::string& r : rows) {
      if (!blank(r)) end = std::max(end, r.rfind('#') + 1);
    }
    for (std::string& r : rows) r.resize(end);
    return rows;
  }

  ContactSheet sheet;
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
};

TEST_F(ContactSheetCells, ShowTheMiddleOfEachPositionAndTheTimeItBegan) {
  sheet.position_polled(0, 0);
  present_ticks(1, 40);
  sheet.position_polled(1, 41);  // presents nothing: the screen stands as position 0 left it
  sheet.position_polled(2, 700);
  present_ticks(701, 1000);  // long enough that its samples thin out
  sheet.position_polled(0, 1001);  // a second visit is no new cell
  present_ticks(1002, 1010);
  sheet.finish(1011);
  draw();
  ASSERT_EQ(height, ContactSheet::kGap + kPitchY);

  EXPECT_EQ(shown_entry(0), 20);  // ticks 0 to 40
  EXPECT_EQ(shown_entry(1), 40);
  // Ticks 700 to 1000: the middle, 850, within 1/64 of the visit.
  EXPECT_NEAR(768 + shown_entry(2), 850, 301 / 64);

  EXPECT_EQ(label_ink(0), text_ink("0  0:00.0"));
  EXPECT_EQ(label_ink(1), text_ink("1  0:00.6"));  // 41 ticks
  EXPECT_EQ(label_ink(2), text_ink("2  0:10.0"));  // 700 ticks, 9.988 s
}

TEST(ContactSheetLabel, GivesThePositionAndItsStartToATenth) {
  struct Case {
    int position;
    std::int64_t tick;
    const char* text;
  };
  for (const Case& c : {Case{0, 0, "0  0:00.0"},
                        {12, 41, "12  0:00.6"},
                        {3, 4202, "3  1:00.0"},  // 59.954 s: rounded before minutes and seconds part
                        {26, 13995, "26  3:19.7"},
                        {29, 70086 * 3600 / 1000, "29  60:00.0"}}) {
    EXPECT_EQ(ContactSheet::label(c.position, c.tick), c.text) << c.tick;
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
  sheet.position_polled(0, 4);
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
