// The capture's video: which ticks become frames, the picture's colours and its scaling at each size,
// and whole captures read back through libavformat (streams, timing, sizes, the lossless form, the
// fade, repeatability, errors).
#include <gtest/gtest.h>

#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/common/vga_colour.h"
#include "platform/offline/encoded_stream.h"
#include "platform/offline/screen_changes.h"
#include "platform/offline/screen_scaler.h"
#include "platform/offline/video_settings.h"
#include "support/capture_show.h"
#include "support/video_reader.h"

namespace demo3 {
namespace {

// ---- Ticks to frames ----

struct Written {
  std::int64_t tick;
  std::uint8_t first_pixel;
  std::uint8_t first_red;
};

class CaptureVideoTicks : public ::testing::Test {
 protected:
  static Frame filled(std::uint8_t index) {
    Frame frame;
    frame.fill(index);
    return frame;
  }
  static Palette red_at_0(std::uint8_t red) {
    Palette palette{};
    palette[0] = red;
    return palette;
  }

  std::vector<Written> written;
  ScreenChanges changes{[this](std::int64_t tick, const Frame& frame, const Palette& palette) {
    written.push_back({tick, frame[0], palette[0]});
  }};
};

TEST_F(CaptureVideoTicks, SeveralChangesInOneTickGiveOneFrameOfItsLastState) {
  changes.presented(5, filled(1));
  changes.palette_set(5, red_at_0(10));
  changes.presented(5, filled(2));
  EXPECT_TRUE(written.empty());  // the tick is not over yet
  changes.presented(6, filled(3));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].tick, 5);
  EXPECT_EQ(written[0].first_pixel, 2);
  EXPECT_EQ(written[0].first_red, 10);
}

TEST_F(CaptureVideoTicks, PaletteUploadAloneIsAFrameOfTheShownPicture) {
  changes.presented(3, filled(7));
  changes.palette_set(4, red_at_0(20));
  changes.palette_set(9, red_at_0(30));
  changes.finish(9);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1].tick, 4);
  EXPECT_EQ(written[1].first_pixel, 7);
  EXPECT_EQ(written[1].first_red, 20);
  // Idle ticks 5 to 8 give nothing; the end at the last change adds no frame.
  EXPECT_EQ(written[2].tick, 9);
  EXPECT_EQ(written[2].first_red, 30);
}

TEST_F(CaptureVideoTicks, LastPictureIsHeldToTheEnd) {
  changes.presented(2, filled(4));
  changes.finish(50);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].tick, 50);
  EXPECT_EQ(written[1].first_pixel, 4);
}

TEST_F(CaptureVideoTicks, NothingShownNothingWritten) {
  changes.finish(50);
  EXPECT_TRUE(written.empty());
}

// ---- The picture ----

class CaptureVideoPicture : public ::testing::Test {
 protected:
  void SetUp() override { palette[3] = palette[4] = palette[5] = 63; }  // entry 1 white, entry 0 black
  static int luma(const AVFrame& yuv, int x, int y) { return yuv.data[0][y * yuv.linesize[0] + x]; }

  Frame frame{};
  Palette palette{};
};

TEST_F(CaptureVideoPicture, ColoursGoThroughThePaletteAsBt709LimitedRange) {
  palette[3] = 63;
  palette[4] = palette[5] = 0;  // entry 1 pure red
  frame.fill(1);
  ScreenScaler scaler(1280, 960, PictureFormat::yuv420);
  Picture yuv = scaler.new_picture();
  scaler.convert(frame, palette, *yuv);
  EXPECT_NEAR(luma(*yuv, 640, 480), 63, 1);
  EXPECT_NEAR(yuv->data[1][240 * yuv->linesize[1] + 320], 102, 1);
  EXPECT_NEAR(yuv->data[2][240 * yuv->linesize[2] + 320], 240, 1);
}

TEST_F(CaptureVideoPicture, OneColourStaysOneColourAtEverySize) {
  palette[3] = 40;
  palette[4] = 10;
  palette[5] = 63;
  frame.fill(1);
  for (Size size : {Size{320, 200}, Size{320, 240}, Size{1024, 768}, Size{1280, 960}, Size{1440, 1080}}) {
    ScreenScaler scaler(size.width, size.height, PictureFormat::yuv420);
    Picture yuv = scaler.new_picture();
    scaler.convert(frame, palette, *yuv);
    for (int plane = 0; plane < 3; ++plane) {
      int width = plane == 0 ? size.width : size.width / 2;
      int height = plane == 0 ? size.height : size.height / 2;
      std::uint8_t expected = yuv->data[plane][0];
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(yuv->data[plane][y * yuv->linesize[plane] + x], expected)
              << size.width << "x" << size.height << " plane " << plane << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(CaptureVideoPicture, ColumnsStayCrispAtFourPixelsEach) {
  for (int i = 0; i < kFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(i % 2);
  ScreenScaler scaler(1280, 960, PictureFormat::yuv420);
  Picture yuv = scaler.new_picture();
  scaler.convert(frame, palette, *yuv);
  for (int x = 0; x < 1280; ++x) ASSERT_NEAR(luma(*yuv, x, 500), x / 4 % 2 == 1 ? 235 : 16, 1) << "x " << x;
}

TEST_F(CaptureVideoPicture, RowsGoToFiveEachThenShrinkLinearlyAsInTheWindow) {
  for (int x = 0; x < kScreenWidth; ++x) frame[x] = 1;  // only the top row white
  ScreenScaler scaler(1280, 960, PictureFormat::yuv420);
  Picture yuv = scaler.new_picture();
  scaler.convert(frame, palette, *yuv);
  // Source row 0 is rows 0 to 4 of the 1280x1000 blow-up, which covers output rows 0 to 4.8: four
  // white rows, one mostly white, black below.
  for (int y = 0; y < 4; ++y) EXPECT_NEAR(luma(*yuv, 100, y), 235, 1) << "y " << y;
  EXPECT_GT(luma(*yuv, 100, 4), 150);
  EXPECT_LT(luma(*yuv, 100, 4), 230);
  for (int y = 5; y < 12; ++y) EXPECT_NEAR(luma(*yuv, 100, y), 16, 1) << "y " << y;
  EXPECT_NEAR(luma(*yuv, 100, 959), 16, 1);
}

TEST_F(CaptureVideoPicture, WholeMultiplesInRgbAreExactBlocksOfThePalettesColours) {
  for (int i = 0; i < kFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 251);
  for (int i = 0; i < kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>(i * 5 % 64);
  for (Size size : {Size{320, 200}, Size{640, 400}, Size{1600, 1200}}) {
    ScreenScaler scaler(size.width, size.height, PictureFormat::bgr0);
    Picture bgr = scaler.new_picture();
    scaler.convert(frame, palette, *bgr);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        int index = frame[y * kScreenHeight / size.height * kScreenWidth + x * kScreenWidth / size.width];
        const std::uint8_t* pixel = bgr->data[0] + y * bgr->linesize[0] + x * 4;
        for (int c = 0; c < 3; ++c) {
          ASSERT_EQ(pixel[2 - c], vga_component_to_8bit(palette[index * 3 + c]))
              << size.width << "x" << size.height << " at " << x << "," << y;
        }
      }
    }
  }
}

// What the encoder reads of a picture: each plane's rows at their width, without the padding.
std::vector<std::uint8_t> visible_bytes(const AVFrame& picture, PictureFormat format) {
  std::vector<std::uint8_t> bytes;
  const int planes = format == PictureFormat::yuv420 ? 3 : 1;
  for (int plane = 0; plane < planes; ++plane) {
    int width = format == PictureFormat::bgr0 ? picture.width * 4
                : plane == 0                  ? picture.width
                                              : picture.width / 2;
    int rows = plane == 0 ? picture.height : picture.height / 2;
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* row = picture.data[plane] + y * picture.linesize[plane];
      bytes.insert(bytes.end(), row, row + width);
    }
  }
  return bytes;
}

// A frame and a palette that use every colour, the same for the same seed.
struct RandomScreen {
  explicit RandomScreen(unsigned seed) : random(seed) {
    for (auto& index : frame) index = static_cast<std::uint8_t>(random() % 256);
    for (auto& component : palette) component = static_cast<std::uint8_t>(random() % 64);
  }
  std::minstd_rand random;
  Frame frame;
  Palette palette;
};

// The video's bytes may not change with the way the picture is computed: every size keeps the picture
// it had when these checksums were taken, on a frame and palette that use every colour.
TEST(CaptureVideoPictureBytes, EverySizeKeepsItsPicture) {
  const RandomScreen screen(23);
  const Frame& frame = screen.frame;
  const Palette& palette = screen.palette;
  struct Case {
    Size size;
    PictureFormat format;
    const char* crc;
  };
  const Case cases[] = {
      {{320, 200}, PictureFormat::yuv420, "33527eaf"},   {{640, 400}, PictureFormat::yuv420, "ed5c0fb8"},
      {{960, 600}, PictureFormat::yuv420, "ef6d4b8b"},   {{1600, 1000}, PictureFormat::yuv420, "c092f7da"},
      {{5120, 3200}, PictureFormat::yuv420, "d84979ff"}, {{320, 240}, PictureFormat::yuv420, "ba413453"},
      {{1280, 960}, PictureFormat::yuv420, "be70813f"},  {{1440, 1080}, PictureFormat::yuv420, "492b245c"},
      {{1600, 1200}, PictureFormat::yuv420, "b514b6ac"}, {{1920, 1440}, PictureFormat::yuv420, "91916164"},
      {{320, 200}, PictureFormat::bgr0, "b7375d54"},     {{960, 600}, PictureFormat::bgr0, "3f45d487"},
      {{1280, 960}, PictureFormat::bgr0, "f624ab2b"},    {{1600, 1200}, PictureFormat::bgr0, "c1848730"},
  };
  for (const Case& c : cases) {
    ScreenScaler scaler(c.size.width, c.size.height, c.format);
    Picture picture = scaler.new_picture();
    scaler.convert(frame, Palette{}, *picture);  // the colours follow the palette of each picture
    scaler.convert(frame, palette, *picture);
    const std::vector<std::uint8_t> bytes = visible_bytes(*picture, c.format);
    const uLong crc = crc32(crc32(0L, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size()));
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", crc);
    EXPECT_STREQ(text, c.crc) << c.size.width << "x" << c.size.height
                              << (c.format == PictureFormat::bgr0 ? " rgb" : " yuv");
  }
}

// Converting only what changed since the picture before must give the bytes of a whole conversion,
// whichever pixels changed: at the edges of the compared blocks, a whole row pair, everything, or
// the palette (which changes every pixel's colour).
TEST(CaptureVideoPictureBytes, ConvertingOnlyTheChangesGivesAWholeConversionsBytes) {
  RandomScreen screen(7);
  std::minstd_rand& random = screen.random;
  const Frame& before = screen.frame;
  const Palette& palette = screen.palette;
  struct Case {
    const char* name;
    Size size;
    std::vector<int> pixels;  // changed; -1 for every pixel
    bool new_palette;
  };
  const Case cases[] = {
      {"nothing", {320, 200}, {}, false},
      {"the block edges",
       {320, 200},
       {0, 15, 16, 319, 320 + 31, 320 + 32, 640 * 99 + 304, kFrameSize - 1},
       false},
      {"one row pair", {320, 200}, {640 * 50, 640 * 50 + 100, 640 * 50 + 320 + 200, 640 * 50 + 639}, false},
      {"every pixel", {320, 200}, {-1}, false},
      {"the palette", {320, 200}, {}, true},
      {"a few pixels, scaled", {640, 400}, {5, 1000, 33333}, false},
  };
  for (const Case& c : cases) {
    Frame frame = before;
    for (int pixel : c.pixels) {
      if (pixel < 0) {
        for (auto& index : frame) index = static_cast<std::uint8_t>(random() % 256);
      } else {
        frame[pixel] = static_cast<std::uint8_t>(frame[pixel] + 1 + random() % 255);
      }
    }
    Palette now = palette;
    if (c.new_palette) now[3 * frame[0]] = static_cast<std::uint8_t>((now[3 * frame[0]] + 1) % 64);
    ScreenScaler scaler(c.size.width, c.size.height, PictureFormat::yuv420);
    Picture before_picture = scaler.new_picture();
    scaler.convert(before, palette, *before_picture);
    Picture changes = scaler.new_picture();
    scaler.convert_changes(frame, now, before, palette, *before_picture, *changes);
    ScreenScaler whole(c.size.width, c.size.height, PictureFormat::yuv420);
    Picture expected = whole.new_picture();
    whole.convert(frame, now, *expected);
    const std::vector<std::uint8_t> got = visible_bytes(*changes, PictureFormat::yuv420);
    const std::vector<std::uint8_t> want = visible_bytes(*expected, PictureFormat::yuv420);
    const auto differs = std::mismatch(got.begin(), got.end(), want.begin()).first;
    EXPECT_TRUE(differs == got.end()) << c.name << ": first differs at byte " << differs - got.begin();
  }
}

TEST(CaptureVideoSizes, MultiplesOfTheScreenAndEven43SizesAreTaken) {
  struct Case {
    const char* text;
    bool taken;
    PixelAspect aspect;
  };
  for (const Case& c :
       {Case{"320x200", true, {5, 6}}, Case{"1280x960", true, {1, 1}}, Case{"1440x1080", true, {1, 1}},
        Case{"1600x1200", true, {1, 1}}, Case{"640x400", true, {5, 6}}, Case{"320x240", true, {1, 1}},
        Case{"1280x720", false, {}}, Case{"1284x963", false, {}}, Case{"160x120", false, {}},
        Case{"5440x4080", false, {}}, Case{"1280", false, {}}, Case{"1280x960x", false, {}},
        Case{"-320x200", false, {}}, Case{"x", false, {}}}) {
    std::string error;
    std::optional<Size> size = parse_video_size(c.text, error);
    ASSERT_EQ(size.has_value(), c.taken) << c.text;
    if (!size) {
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
      continue;
    }
    PixelAspect aspect = pixel_aspect(*size);
    EXPECT_EQ(aspect.num, c.aspect.num) << c.text;
    EXPECT_EQ(aspect.den, c.aspect.den) << c.text;
  }
}

// ---- Whole captures ----

using testing::read_video;
using testing::StreamFacts;
using testing::VideoFacts;

double wav_seconds(const std::filesystem::path& path) {
  return static_cast<double>(std::filesystem::file_size(path) - 44) / (48000 * 4);
}

constexpr double kTick = 1000.0 / 70086;

class CaptureVideo : public testing::CaptureShow {
 protected:
  // Twenty presents, then the key: the music fades over 1.26 s and the palette over 63 retraces.
  Result capture(const std::string& video_name, const std::string& wav_name = {},
                 VideoSettings settings = {}) {
    CaptureOptions options;
    options.frames = 20;
    options.video_path = (out / video_name).string();
    options.video = settings;
    if (!wav_name.empty()) options.wav_path = (out / wav_name).string();
    return run(options);
  }
};

TEST_F(CaptureVideo, FileHoldsTheScreenAndTheMusicForTheVirtualTime) {
  ASSERT_EQ(capture("show.mp4", "show.wav").status, 0);
  VideoFacts facts = read_video(out / "show.mp4");
  ASSERT_EQ(facts.streams.size(), 2u);
  const StreamFacts& video = facts.streams[0];
  const StreamFacts& audio = facts.streams[1];
  EXPECT_EQ(video.type, AVMEDIA_TYPE_VIDEO);
  EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
  EXPECT_EQ(video.width, 1280);
  EXPECT_EQ(video.height, 960);
  EXPECT_EQ(av_cmp_q(video.pixel_aspect, {1, 1}), 0);
  EXPECT_EQ(audio.type, AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(audio.codec, AV_CODEC_ID_AAC);
  EXPECT_EQ(audio.sample_rate, 48000);
  EXPECT_EQ(audio.channels, 2);
  // The WAV holds the music up to the virtual clock's end; both streams last as long, the picture to
  // within the one tick of its last frame.
  double seconds = wav_seconds(out / "show.wav");
  EXPECT_NEAR(seconds, 20 / 70.086 + 1.26 + 63 / 70.086, 0.1);
  EXPECT_NEAR(audio.seconds, seconds, 0.025);
  EXPECT_GE(video.seconds, seconds - 0.002);
  EXPECT_LE(video.seconds, seconds + kTick + 0.002);
  // A player's frame rate for the file is its pictures over that length.
  EXPECT_NEAR(av_q2d(video.declared_rate), facts.pictures.size() / video.seconds, 0.01);

  // One picture per changed tick, from tick 0, never two at a tick; the wait between the key and the
  // palette fade changes nothing on screen and gives no picture.
  const auto& pictures = facts.pictures;
  ASSERT_GE(pictures.size(), 1u + 20 + 63);
  EXPECT_EQ(pictures.front().tick, 0);
  for (std::size_t i = 1; i < pictures.size(); ++i) ASSERT_GT(pictures[i].tick, pictures[i - 1].tick);
  std::size_t fade_start = pictures.size() - 63;
  EXPECT_GE(pictures[fade_start].tick - pictures[fade_start - 1].tick, 1.26 * 70.086 - 1);
  // The fade changes only the palette, one step a retrace, down to black.
  for (std::size_t i = fade_start + 1; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i].tick, pictures[i - 1].tick + 1);
  }
  EXPECT_GT(pictures[fade_start - 1].mean_luma, 40);
  EXPECT_NEAR(pictures.back().mean_luma, 16, 1);
}

TEST_F(CaptureVideo, EveryRetraceGivesAConstantRateOfTheSamePictures) {
  VideoSettings settings;
  settings.size = kExactVideoSize;
  ASSERT_EQ(capture("changes.mp4", "show.wav", settings).status, 0);
  settings.every_retrace = true;
  ASSERT_EQ(capture("every.mp4", {}, settings).status, 0);
  VideoFacts changes = read_video(out / "changes.mp4");
  VideoFacts every = read_video(out / "every.mp4");
  ASSERT_EQ(every.streams.size(), 2u);
  const StreamFacts& video = every.streams[0];
  EXPECT_EQ(av_cmp_q(video.declared_rate, {70086, 1000}), 0);
  // Ticks 0, 1, 2, ... up to the last change; the count at 70.086 a second is the stream's length.
  const auto& pictures = every.pictures;
  ASSERT_EQ(pictures.back().tick, changes.pictures.back().tick);
  for (std::size_t i = 0; i < pictures.size(); ++i) ASSERT_EQ(pictures[i].tick, static_cast<std::int64_t>(i));
  EXPECT_NEAR(video.seconds, pictures.size() * kTick, 0.002);
  double seconds = wav_seconds(out / "show.wav");
  EXPECT_GE(video.seconds, seconds - 0.002);
  EXPECT_LE(video.seconds, seconds + kTick + 0.002);
  EXPECT_NEAR(every.streams[1].seconds, seconds, 0.025);
  // A repeated tick shows the picture of the change before it.
  std::size_t change = 0;
  for (const auto& picture : pictures) {
    while (change + 1 < changes.pictures.size() && changes.pictures[change + 1].tick <= picture.tick)
      ++change;
    ASSERT_NEAR(picture.mean_luma, changes.pictures[change].mean_luma, 1.5) << "tick " << picture.tick;
  }
}

TEST_F(CaptureVideo, ScreenSizeIsStoredWithFiveToSixPixelsToShowAtFourThirds) {
  VideoSettings settings;
  settings.size = Size{320, 200};
  ASSERT_EQ(capture("small.mp4", {}, settings).status, 0);
  VideoFacts facts = read_video(out / "small.mp4");
  ASSERT_EQ(facts.streams.size(), 2u);
  EXPECT_EQ(facts.streams[0].width, 320);
  EXPECT_EQ(facts.streams[0].height, 200);
  EXPECT_EQ(av_cmp_q(facts.streams[0].pixel_aspect, {5, 6}), 0);
}

TEST_F(CaptureVideo, FinerQualitiesGiveLargerFiles) {
  std::vector<std::uintmax_t> sizes;
  for (const char* quality : {"small", "good", "fine"}) {
    VideoSettings settings;
    settings.quality = quality;
    ASSERT_EQ(capture(std::string(quality) + ".mkv", {}, settings).status, 0) << quality;
    sizes.push_back(std::filesystem::file_size(out / (std::string(quality) + ".mkv")));
  }
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]);
  VideoSettings unknown;
  unknown.quality = "best";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(capture("best.mkv", {}, unknown).status, 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("best"), std::string::npos);
}

TEST_F(CaptureVideo, LosslessPicturesAreTheFrameDumpsAndItsSoundIsTheWav) {
  VideoSettings settings;
  settings.lossless = true;
  ASSERT_EQ(capture("exact.mkv", "exact.wav", settings).status, 0);
  VideoFacts facts = read_video(out / "exact.mkv");
  ASSERT_EQ(facts.streams.size(), 2u);
  EXPECT_EQ(facts.streams[0].codec, AV_CODEC_ID_FFV1);
  EXPECT_EQ(facts.streams[0].width, 320);
  EXPECT_EQ(av_cmp_q(facts.streams[0].pixel_aspect, {5, 6}), 0);
  EXPECT_EQ(facts.streams[1].codec, AV_CODEC_ID_FLAC);

  std::string wav = testing::slurp(out / "exact.wav");
  ASSERT_GT(wav.size(), 44u);
  ASSERT_EQ(facts.samples.size() * 2, wav.size() - 44);
  EXPECT_EQ(std::memcmp(facts.samples.data(), wav.data() + 44, wav.size() - 44), 0);

  // Each dumped present is, pixel for pixel, a picture of the video, and in the order of the presents.
  std::size_t found_at = 0;
  for (long long present : {1, 2, 10, 20}) {
    CaptureOptions options;
    options.frames = 20;
    options.dump_frame = present;
    options.dump_dir = out / "frames";
    ASSERT_EQ(run(options).status, 0);
    int width = 0;
    int height = 0;
    auto dump =
        testing::read_png_rgb(out / "frames" / ("frame-" + std::to_string(present) + ".png"), width, height);
    ASSERT_EQ(dump.size(), static_cast<std::size_t>(kFrameSize) * 3);
    auto match = std::find_if(facts.pictures.begin() + static_cast<std::ptrdiff_t>(found_at),
                              facts.pictures.end(), [&](const auto& picture) { return picture.rgb == dump; });
    ASSERT_NE(match, facts.pictures.end()) << "present " << present;
    found_at = static_cast<std::size_t>(match - facts.pictures.begin()) + 1;
  }
}

TEST_F(CaptureVideo, SameShowSameBytes) {
  for (bool lossless : {false, true}) {
    VideoSettings settings;
    settings.lossless = lossless;
    ASSERT_EQ(capture("a.mkv", {}, settings).status, 0);
    ASSERT_EQ(capture("b.mkv", {}, settings).status, 0);
    std::string first = testing::slurp(out / "a.mkv");
    EXPECT_GT(first.size(), 10000u);
    EXPECT_TRUE(first == testing::slurp(out / "b.mkv")) << "lossless " << lossless;
  }
}

// With a video the show runs twice, one run mixing the sound ahead of the one that draws: the drawing
// run's polls answer as the single run's do, so its trace is the trace without a video.
TEST_F(CaptureVideo, TheTraceIsTheSameWithAndWithoutAVideo) {
  CaptureOptions options;
  options.frames = 40;
  Result alone = run(options, "alone.txt");
  options.video_path = (out / "show.mkv").string();
  options.wav_path = (out / "show.wav").string();
  Result with_video = run(options, "with_video.txt");
  ASSERT_EQ(alone.status, 0);
  ASSERT_EQ(with_video.status, 0);
  EXPECT_GT(alone.trace.size(), 100u);
  EXPECT_EQ(with_video.trace, alone.trace);
  EXPECT_EQ(with_video.console, alone.console);
}

// A termination signal comes at any moment, when the mixing run is ahead: both runs still stop at one
// point of the show, so that the sound (the WAV and the video's) ends where the pictures do.
TEST_F(CaptureVideo, ASignalStopsTheSoundAndThePicturesAtOnePoint) {
  std::atomic<bool> stop{false};
  std::thread signal([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stop = true;
  });
  CaptureOptions options;
  options.stop_request = &stop;
  options.video_path = (out / "show.mp4").string();
  options.wav_path = (out / "show.wav").string();
  options.video.size = Size{320, 200};
  Result result = run(options);
  signal.join();
  ASSERT_EQ(result.status, 0);
  ASSERT_NE(std::find(result.trace.begin(), result.trace.end(), "key"), result.trace.end());
  double seconds = wav_seconds(out / "show.wav");
  EXPECT_LT(seconds, 31 * 1.28) << "the show was not stopped";
  VideoFacts facts = read_video(out / "show.mp4");
  ASSERT_EQ(facts.streams.size(), 2u);
  EXPECT_NEAR(facts.streams[1].seconds, seconds, 0.025);
  EXPECT_GE(facts.streams[0].seconds, seconds - 0.002);
  EXPECT_LE(facts.streams[0].seconds, seconds + kTick + 0.002);
}

// FFV1 codes its pictures on several encoders that take turns, each picture on its own: the file is
// the one a single encoder writes, whatever the count, also where idle ticks repeat a picture.
TEST_F(CaptureVideo, LosslessBytesDoNotDependOnTheThreadCount) {
  for (bool every_retrace : {false, true}) {
    std::string single;
    for (int threads : {1, 3, 8}) {
      VideoSettings settings;
      settings.lossless = true;
      settings.every_retrace = every_retrace;
      settings.threads = threads;
      ASSERT_EQ(capture("exact.mkv", {}, settings).status, 0);
      std::string bytes = testing::slurp(out / "exact.mkv");
      if (threads == 1) single = bytes;
      EXPECT_TRUE(bytes == single) << threads << " threads, every retrace " << every_retrace;
    }
  }
}

TEST_F(CaptureVideo, FileThatCannotBeMadeEndsBeforeTheShow) {
  VideoSettings lossless;
  lossless.lossless = true;
  for (auto [name, settings] :
       {std::pair{"no-such-dir/show.mp4", VideoSettings{}},
        std::pair{"show.unknown-container", VideoSettings{}}, std::pair{"show.mp4", lossless}}) {
    ::testing::internal::CaptureStderr();
    Result result = capture(name, {}, settings);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(errors.rfind("demo3-capture: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(name), std::string::npos) << errors;
    EXPECT_TRUE(result.console.empty()) << result.console;
  }
}

TEST(EncodedStream, AnEncoderThatWillNotOpenIsNamed) {
  // A failed open clears the codec context's own name: the message must not read it.
  for (const char* name : {"libx264", "ffv1"}) {
    AVFormatContext* muxer = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&muxer, nullptr, "matroska", nullptr), 0);
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owned(muxer, avformat_free_context);
    EncodedStream stream;
    std::string error;
    ASSERT_TRUE(stream.create(name, error)) << error;
    // No picture size: every video encoder refuses that.
    EXPECT_FALSE(stream.open(*muxer, nullptr, EncodedStream::Output::own_stream, error));
    EXPECT_EQ(error.rfind(std::string("cannot open the ") + name + " encoder: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace demo3
