// The muxer and the two encoders of the --video output, set up for byte-for-byte repeatable files.
#include "platform/offline/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include "platform/common/retrace.h"

namespace demo3 {
namespace {

// x264's output depends on its thread count but not on the machine once the count is fixed; one
// thread alone is slower than the show on its busiest effects.
constexpr int kEncoderThreads = 4;
constexpr const char* kOutOfMemory = "out of memory for the video frames";

bool out_of_memory(std::string& error) {
  error = kOutOfMemory;
  return false;
}

}  // namespace

VideoFile::VideoFile()
    : screen_([this](std::int64_t tick, const Frame& frame, const Palette& palette) {
        encode_picture(tick, frame, palette);
      }) {}

VideoFile::~VideoFile() {
  av_frame_free(&picture_);
  av_frame_free(&sound_);
  if (muxer_ != nullptr) avio_closep(&muxer_->pb);
  avformat_free_context(muxer_);
}

bool VideoFile::open(const std::string& path, int sample_rate, int channels, std::string& error) {
  path_ = path;
  channels_ = channels;
  // The capture says itself what failed; libav's own lines (encoder statistics) would bury that.
  av_log_set_level(AV_LOG_FATAL);
  if (avformat_alloc_output_context2(&muxer_, nullptr, nullptr, path.c_str()) < 0) {
    error = "cannot tell a video container from the name " + path;
    return false;
  }
  muxer_->flags |= AVFMT_FLAG_BITEXACT;  // no library version, creation time or random ids in the file
  if (!open_video(error) || !open_audio(sample_rate, channels, error)) return false;
  int status = avio_open(&muxer_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (status < 0) {
    error = "cannot create " + path + ": " + av_error_text(status);
    return false;
  }
  status = avformat_write_header(muxer_, nullptr);
  if (status < 0) {
    error = "cannot write " + path + ": " + av_error_text(status);
    return false;
  }
  return true;
}

void VideoFile::write_audio(const std::int16_t* interleaved, std::size_t frames) {
  if (!ok_) return;
  pending_sound_.insert(pending_sound_.end(), interleaved, interleaved + frames * channels_);
  int frame_size = audio_.codec().frame_size;
  std::size_t chunk = static_cast<std::size_t>(frame_size) * channels_;
  std::size_t used = 0;
  for (; ok_ && pending_sound_.size() - used >= chunk; used += chunk) {
    encode_sound(pending_sound_.data() + used, frame_size);
  }
  pending_sound_.erase(pending_sound_.begin(), pending_sound_.begin() + static_cast<std::ptrdiff_t>(used));
}

bool VideoFile::close(std::int64_t end_tick, std::string& error) {
  screen_.finish(end_tick);
  // The encoder takes a short last frame of sound.
  if (ok_ && !pending_sound_.empty()) {
    encode_sound(pending_sound_.data(), static_cast<int>(pending_sound_.size() / channels_));
  }
  if (ok_) ok_ = video_.send(nullptr, error_) && audio_.send(nullptr, error_);
  if (ok_) {
    int status = av_write_trailer(muxer_);
    if (status >= 0) status = avio_closep(&muxer_->pb);
    if (status < 0) fail("cannot write " + path_ + ": " + av_error_text(status));
  }
  error = error_;
  return ok_;
}

bool VideoFile::open_video(std::string& error) {
  if (!scaler_.ready()) {
    error = "cannot set up the picture scaler";
    return false;
  }
  if (!video_.create("libx264", error)) return false;
  AVCodecContext& codec = video_.codec();
  codec.width = ScreenScaler::kWidth;
  codec.height = ScreenScaler::kHeight;
  codec.sample_aspect_ratio = {1, 1};
  codec.pix_fmt = AV_PIX_FMT_YUV420P;
  codec.time_base = {1000, static_cast<int>(kRetraceTicksPer1000s)};
  codec.color_range = AVCOL_RANGE_MPEG;
  codec.colorspace = AVCOL_SPC_BT709;
  codec.color_primaries = AVCOL_PRI_BT709;
  codec.color_trc = AVCOL_TRC_BT709;
  codec.thread_count = kEncoderThreads;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", "superfast", 0);
  av_dict_set(&options, "crf", "18", 0);
  av_dict_set(&options, "x264-params", "cpu-independent=1", 0);  // the same bytes on any processor
  bool opened = video_.open(*muxer_, &options, error);
  av_dict_free(&options);
  if (!opened) return false;
  picture_ = av_frame_alloc();
  if (picture_ == nullptr) return out_of_memory(error);
  picture_->format = codec.pix_fmt;
  picture_->width = codec.width;
  picture_->height = codec.height;
  return av_frame_get_buffer(picture_, 0) >= 0 || out_of_memory(error);
}

bool VideoFile::open_audio(int sample_rate, int channels, std::string& error) {
  if (!audio_.create("aac", error)) return false;
  AVCodecContext& codec = audio_.codec();
  codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec.sample_rate = sample_rate;
  codec.time_base = {1, sample_rate};
  codec.bit_rate = 192000;
  av_channel_layout_default(&codec.ch_layout, channels);
  if (!audio_.open(*muxer_, nullptr, error)) return false;
  sound_ = av_frame_alloc();
  if (sound_ == nullptr) return out_of_memory(error);
  sound_->format = codec.sample_fmt;
  sound_->nb_samples = codec.frame_size;
  if (av_channel_layout_copy(&sound_->ch_layout, &codec.ch_layout) < 0) return out_of_memory(error);
  return av_frame_get_buffer(sound_, 0) >= 0 || out_of_memory(error);
}

void VideoFile::encode_picture(std::int64_t tick, const Frame& frame, const Palette& palette) {
  if (!ok_) return;
  if (av_frame_make_writable(picture_) < 0) return fail(kOutOfMemory);
  if (!scaler_.convert(frame, palette, *picture_)) return fail("cannot scale the picture");
  picture_->pts = tick;
  ok_ = video_.send(picture_, error_);
}

void VideoFile::encode_sound(const std::int16_t* interleaved, int frames) {
  if (av_frame_make_writable(sound_) < 0) return fail(kOutOfMemory);
  sound_->nb_samples = frames;
  for (int c = 0; c < channels_; ++c) {
    auto* plane = reinterpret_cast<float*>(sound_->data[c]);
    for (int i = 0; i < frames; ++i) plane[i] = static_cast<float>(interleaved[i * channels_ + c]) / 32768.0f;
  }
  sound_->pts = sound_sent_;
  sound_sent_ += frames;
  ok_ = audio_.send(sound_, error_);
}

void VideoFile::fail(std::string error) {
  ok_ = false;
  error_ = std::move(error);
}

}  // namespace demo3
