// The real show's first frames, captured offline from the run directory's module and pictures, held
// against values worked out by hand: the plasma's first two frames under the title, the first frame
// of the water, and the frames staying the same for a seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "image/pcx.h"
#include "platform/common/directory_files.h"
#include "platform/offline/capture.h"
#include "support/temp_dir.h"

namespace demo3 {
namespace {

const std::filesystem::path kRunDir = DEMO3_RUN_DIR;

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ShowFrames : public ::testing::Test {
 protected:
  // Captures up to and including present `number`, dumping that frame.
  Frame frame(long long number, std::vector<std::string>* trace = nullptr) {
    CaptureOptions options;
    options.seed = 5;
    options.directory = kRunDir;
    options.frames = number;
    options.dump_frame = number;
    options.dump_dir = out.path();
    options.trace_path = (out / "trace.txt").string();
    ::testing::internal::CaptureStdout();
    int status = run_capture(options);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    if (trace) *trace = read_lines(out / "trace.txt");
    std::string error;
    auto bytes = read_whole_file(out / ("frame-" + std::to_string(number) + ".raw"), error);
    Frame result{};
    EXPECT_TRUE(bytes && bytes->size() == result.size()) << error;
    if (bytes && bytes->size() == result.size()) std::copy(bytes->begin(), bytes->end(), result.begin());
    return result;
  }

  Frame picture(const char* name) {
    std::string error;
    auto bytes = read_whole_file(kRunDir / name, error);
    EXPECT_TRUE(bytes) << name << ": " << error;
    Frame result{};
    if (bytes) decode_pcx_pixels(*bytes, result);
    return result;
  }

  testing::TempDir out;
};

int at(int x, int y) { return y * 320 + x; }

TEST_F(ShowFrames, FirstTwoPlasmaFramesUnderTheTitle) {
  Frame sheet = picture("KIVI.PCX");
  // The title bitmap is cut from the sheet at column 1, rows 39..89, and drawn at (50, 100).
  auto title = [&](int x, int y) { return sheet[at(x - 50 + 1, y - 100 + 39)]; };

  Frame first = frame(1);
  struct Pixel {
    int x, y, plasma;
  };
  for (const Pixel& p :
       {Pixel{0, 0, 131}, Pixel{1, 0, 134}, Pixel{319, 0, 97}, Pixel{0, 199, 241}, Pixel{319, 199, 233}}) {
    EXPECT_EQ(first[at(p.x, p.y)], p.plasma) << p.x << "," << p.y;
  }
  EXPECT_EQ(first[at(160, 100)], (81 + title(160, 100)) % 256);

  Frame second = frame(2);
  EXPECT_EQ(second[at(0, 0)], 131);
  EXPECT_EQ(second[at(319, 199)], 235);
  EXPECT_EQ(second[at(160, 100)], (82 + title(160, 100)) % 256);
}

TEST_F(ShowFrames, FirstWaterFrameIsThePictureOnStillWater) {
  // Find the first present at position 3 from a trace of the first four positions.
  std::vector<std::string> trace;
  frame(4 * 540, &trace);
  long long presents = 0;
  long long first_water = -1;
  bool at_water = false;
  for (const auto& line : trace) {
    if (line.rfind("poll 3 ", 0) == 0) at_water = true;
    if (line.rfind("present", 0) == 0) {
      ++presents;
      if (at_water) {
        first_water = presents;
        break;
      }
    }
  }
  ASSERT_GT(first_water, 0);
  Frame water = frame(first_water);
  Frame texture = picture("ERROR.PCX");
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool border = x == 0 || y == 0 || x == 319 || y == 199;
      int expected = border ? 0 : (texture[at(x, y)] == 255 ? 230 : texture[at(x, y)]);
      ASSERT_EQ(water[at(x, y)], expected) << x << "," << y;
    }
  }
}

TEST_F(ShowFrames, WaterFramesAreTheSameForTheSameSeed) {
  std::vector<std::string> a, b;
  Frame late_a = frame(12 * 538, &a);
  Frame late_b = frame(12 * 538, &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(late_a, late_b);
}

}  // namespace
}  // namespace demo3
