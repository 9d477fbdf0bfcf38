// Reading a capture's video back through libavformat and libavcodec, and a PNG through libpng.
#include "support/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>

#include "platform/common/retrace.h"

namespace demo3::testing {
namespace {

using InputPtr = std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)>;
using DecoderPtr = std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)>;

// Averages the first plane, which holds the luma in planar yuv. Rows are stepped by linesize,
// since the decoder may pad them beyond the picture's width.
double mean_luma(const AVFrame& frame) {
  std::int64_t sum = 0;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
    sum = std::accumulate(row, row + frame.width, sum);
  }
  return static_cast<double>(sum) / (frame.width * frame.height);
}

// Drops the fourth byte of each pixel and any row padding, and turns the order round: bytes 10,
// 20, 30, 0 become 30, 20, 10.
std::vector<std::uint8_t> packed_rgb(const AVFrame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(frame.width) * frame.height * 3);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
    for (int x = 0; x < frame.width; ++x) rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
  }
  return rgb;
}

// Falls back on the tag when the stream has no duration of its own: "00:01:02.5" gives 62.5.
// Answers -1 when neither can be read.
double stream_seconds(const AVStream& stream) {
  if (stream.duration != AV_NOPTS_VALUE)
    return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
  const AVDictionaryEntry* tag = av_dict_get(stream.metadata, "DURATION", nullptr, 0);
  int hours = 0, minutes = 0;
  double seconds = -1;
  if (tag == nullptr || std::sscanf(tag->value, "%d:%d:%lf", &hours, &minutes, &seconds) != 3) return -1;
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

}  // namespace

// Opens one decoder per stream, passes each packet to the decoder of its stream and collects what
// comes out, then drains them all. A failure on the way returns the facts gathered so far: nothing
// if the file does not open, stream facts without pictures if a decoder does not.
VideoFacts read_video(const std::filesystem::path& path) {
  VideoFacts facts;
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return facts;
  // The FFmpeg closing functions take the address of the pointer, so the owner holds that address
  // and must be destroyed before the pointer itself, as declaring it later ensures.
  InputPtr input_owner(&input, avformat_close_input);
  if (avformat_find_stream_info(input, nullptr) < 0) return facts;
  // Sized once, because the owners keep addresses of its elements; growing it later would leave
  // them dangling.
  std::vector<AVCodecContext*> decoders(input->nb_streams, nullptr);
  std::vector<DecoderPtr> owners;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream& stream = *input->streams[i];
    const AVCodecParameters& p = *stream.codecpar;
    facts.streams.push_back({p.codec_type, p.codec_id, p.width, p.height, stream.sample_aspect_ratio,
                             stream.avg_frame_rate, p.sample_rate, p.ch_layout.nb_channels,
                             stream_seconds(stream)});
    decoders[i] = avcodec_alloc_context3(avcodec_find_decoder(p.codec_id));
    owners.emplace_back(&decoders[i], avcodec_free_context);
    avcodec_parameters_to_context(decoders[i], &p);
    if (avcodec_open2(decoders[i], decoders[i]->codec, nullptr) < 0) return facts;
  }
  AVPacket* packet = av_packet_alloc();
  std::unique_ptr<AVPacket*, void (*)(AVPacket**)> packet_owner(&packet, av_packet_free);
  AVFrame* decoded = av_frame_alloc();
  std::unique_ptr<AVFrame*, void (*)(AVFrame**)> decoded_owner(&decoded, av_frame_free);
  auto receive_all = [&](unsigned index) {
    const AVStream& stream = *input->streams[index];
    // One packet may give no frame or several, so this reads until the decoder has no more. The
    // same frame is reused each time, so its data must be copied out within the loop.
    while (avcodec_receive_frame(decoders[index], decoded) >= 0) {
      if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        // A tick lasts 1000 / kRetraceTicksPer1000s seconds: at 70000 ticks per 1000 s, a picture
        // at 2 s would be tick 140.
        std::int64_t tick = av_rescale_q(decoded->best_effort_timestamp, stream.time_base,
                                         {1000, static_cast<int>(kRetraceTicksPer1000s)});
        bool rgb = decoded->format == AV_PIX_FMT_BGR0;
        facts.pictures.push_back(
            {tick, rgb ? 0 : mean_luma(*decoded), rgb ? packed_rgb(*decoded) : std::vector<std::uint8_t>{}});
      } else if (decoded->format == AV_SAMPLE_FMT_S16) {
        // This format interleaves the channels in the first plane, and nb_samples counts per
        // channel: 1024 stereo samples are 2048 values.
        const auto* samples = reinterpret_cast<const std::int16_t*>(decoded->data[0]);
        facts.samples.insert(
            facts.samples.end(), samples,
            samples + static_cast<std::ptrdiff_t>(decoded->nb_samples) * decoded->ch_layout.nb_channels);
      }
    }
  };
  while (av_read_frame(input, packet) >= 0) {
    auto index = static_cast<unsigned>(packet->stream_index);
    if (avcodec_send_packet(decoders[index], packet) >= 0) receive_all(index);
    av_packet_unref(packet);
  }
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    // A null packet tells the decoder that the input has ended, so that it releases the frames it
    // still holds back; without it the last pictures could be missing.
    avcodec_send_packet(decoders[i], nullptr);
    receive_all(i);
  }
  return facts;
}

// Sets width and height only on success, so on an empty answer the caller's values are unchanged.
std::vector<std::uint8_t> read_png_rgb(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  // Must be set between the two read calls: it makes libpng convert to 8-bit RGB and fixes the
  // buffer size computed next.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace demo3::testing
