// The capture's video: which ticks become frames, the picture's colours and crisp 4:3 scaling, and
// whole captures read back through libavformat (streams, timing, the fade, repeatability, errors).
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <numeric>

#include "platform/common/retrace.h"
#include "platform/offline/screen_changes.h"
#include "platform/offline/screen_scaler.h"
#include "support/capture_show.h"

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

struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

class CaptureVideoPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scaler.ready());
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = ScreenScaler::kWidth;
    yuv->height = ScreenScaler::kHeight;
    ASSERT_GE(av_frame_get_buffer(yuv.get(), 0), 0);
    palette[3] = palette[4] = palette[5] = 63;  // entry 1 white, entry 0 black
  }
  int luma(int x, int y) const { return yuv->data[0][y * yuv->linesize[0] + x]; }

  ScreenScaler scaler;
  FramePtr yuv{av_frame_alloc()};
  Frame frame{};
  Palette palette{};
};

TEST_F(CaptureVideoPicture, ColoursGoThroughThePaletteAsBt709LimitedRange) {
  palette[3] = 63;
  palette[4] = palette[5] = 0;  // entry 1 pure red
  frame.fill(1);
  ASSERT_TRUE(scaler.convert(frame, palette, *yuv));
  EXPECT_EQ(ScreenScaler::kWidth, 1280);
  EXPECT_EQ(ScreenScaler::kHeight, 960);
  EXPECT_NEAR(luma(640, 480), 63, 1);
  EXPECT_NEAR(yuv->data[1][240 * yuv->linesize[1] + 320], 102, 1);
  EXPECT_NEAR(yuv->data[2][240 * yuv->linesize[2] + 320], 240, 1);
}

TEST_F(CaptureVideoPicture, ColumnsStayCrispAtFourPixelsEach) {
  for (int i = 0; i < kFrameSize; ++i) frame[i] = static_cast<std::uint8_t>(i % 2);
  ASSERT_TRUE(scaler.convert(frame, palette, *yuv));
  for (int x = 0; x < ScreenScaler::kWidth; ++x) {
    ASSERT_NEAR(luma(x, 500), x / 4 % 2 == 1 ? 235 : 16, 1) << "x " << x;
  }
}

TEST_F(CaptureVideoPicture, RowsStretchToFourThirdsWithOneBlendedRowAtAnEdge) {
  for (int x = 0; x < kScreenWidth; ++x) frame[x] = 1;  // only the top row white
  ASSERT_TRUE(scaler.convert(frame, palette, *yuv));
  // Source row 0 covers output rows 0 to 4.8: four white rows, one in between, black below.
  for (int y = 0; y < 4; ++y) EXPECT_NEAR(luma(100, y), 235, 1) << "y " << y;
  EXPECT_GT(luma(100, 4), 60);
  EXPECT_LT(luma(100, 4), 200);
  for (int y = 5; y < 12; ++y) EXPECT_NEAR(luma(100, y), 16, 1) << "y " << y;
  EXPECT_NEAR(luma(100, ScreenScaler::kHeight - 1), 16, 1);
}

// ---- Whole captures ----

struct StreamFacts {
  AVMediaType type;
  AVCodecID codec;
  int width;
  int height;
  int sample_rate;
  int channels;
  double seconds;
};

struct DecodedPicture {
  std::int64_t tick;
  double mean_luma;
};

struct VideoFacts {
  std::vector<StreamFacts> streams;
  std::vector<DecodedPicture> pictures;
};

double mean_luma(const AVFrame& frame) {
  std::int64_t sum = 0;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
    sum = std::accumulate(row, row + frame.width, sum);
  }
  return static_cast<double>(sum) / (frame.width * frame.height);
}

// What a player finds in the file: its streams, and every picture decoded, at its retrace tick.
VideoFacts read_video(const std::filesystem::path& path) {
  VideoFacts facts;
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return facts;
  std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> input_owner(&input, avformat_close_input);
  if (avformat_find_stream_info(input, nullptr) < 0) return facts;
  int video_index = -1;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream& stream = *input->streams[i];
    const AVCodecParameters& p = *stream.codecpar;
    facts.streams.push_back({p.codec_type, p.codec_id, p.width, p.height, p.sample_rate, p.ch_layout.nb_channels,
                             static_cast<double>(stream.duration) * av_q2d(stream.time_base)});
    if (p.codec_type == AVMEDIA_TYPE_VIDEO) video_index = static_cast<int>(i);
  }
  if (video_index < 0) return facts;
  const AVStream& stream = *input->streams[video_index];
  AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(stream.codecpar->codec_id));
  std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> decoder_owner(&decoder, avcodec_free_context);
  avcodec_parameters_to_context(decoder, stream.codecpar);
  if (avcodec_open2(decoder, decoder->codec, nullptr) < 0) return facts;
  AVPacket* packet = av_packet_alloc();
  std::unique_ptr<AVPacket*, void (*)(AVPacket**)> packet_owner(&packet, av_packet_free);
  FramePtr picture(av_frame_alloc());
  auto receive_all = [&] {
    while (avcodec_receive_frame(decoder, picture.get()) >= 0) {
      std::int64_t tick = av_rescale_q(picture->best_effort_timestamp, stream.time_base,
                                       {1000, static_cast<int>(kRetraceTicksPer1000s)});
      facts.pictures.push_back({tick, mean_luma(*picture)});
    }
  };
  while (av_read_frame(input, packet) >= 0) {
    if (packet->stream_index == video_index && avcodec_send_packet(decoder, packet) >= 0) receive_all();
    av_packet_unref(packet);
  }
  avcodec_send_packet(decoder, nullptr);
  receive_all();
  return facts;
}

double wav_seconds(const std::filesystem::path& path) {
  return static_cast<double>(std::filesystem::file_size(path) - 44) / (48000 * 4);
}

class CaptureVideo : public testing::CaptureShow {
 protected:
  // Twenty presents, then the key: the music fades over 1.26 s and the palette over 63 retraces.
  Result capture(const std::string& video_name, const std::string& wav_name = {}) {
    CaptureOptions options;
    options.frames = 20;
    options.video_path = (out / video_name).string();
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
  EXPECT_EQ(audio.type, AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(audio.codec, AV_CODEC_ID_AAC);
  EXPECT_EQ(audio.sample_rate, 48000);
  EXPECT_EQ(audio.channels, 2);
  // The WAV holds the music up to the virtual clock's end.
  double seconds = wav_seconds(out / "show.wav");
  EXPECT_NEAR(seconds, 20 / 70.086 + 1.26 + 63 / 70.086, 0.1);
  EXPECT_NEAR(audio.seconds, seconds, 0.05);
  EXPECT_NEAR(video.seconds, seconds, 0.05);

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

TEST_F(CaptureVideo, SameShowSameBytes) {
  ASSERT_EQ(capture("a.mkv").status, 0);
  ASSERT_EQ(capture("b.mkv").status, 0);
  std::string first = testing::slurp(out / "a.mkv");
  EXPECT_GT(first.size(), 10000u);
  EXPECT_TRUE(first == testing::slurp(out / "b.mkv"));
}

TEST_F(CaptureVideo, FileThatCannotBeMadeEndsBeforeTheShow) {
  for (const char* name : {"no-such-dir/show.mp4", "show.unknown-container"}) {
    ::testing::internal::CaptureStderr();
    Result result = capture(name);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(errors.rfind("demo3-capture: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(name), std::string::npos) << errors;
    EXPECT_TRUE(result.console.empty()) << result.console;
  }
}

}  // namespace
}  // namespace demo3
