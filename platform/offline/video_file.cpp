// The muxer and the encoders of the --video output, set up for byte-for-byte repeatable files.
#include "platform/offline/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "platform/common/retrace.h"

namespace demo3 {
namespace {

// Enough to ride over an encoder's slow frame. Each picture job holds a copy of the screen, or the
// picture made of it where the show's thread converts: then as many as fit in the same memory.
constexpr std::size_t kQueuedPictures = 16;
// Each of FFV1's coders, which take turns: a few pictures each.
constexpr std::size_t kQueuedPerCoder = 4;
// How far the mixing run may be ahead of the file. x264 codes the show's last 75 s (pictures, credits)
// in about half a second, while the mixing run renders and encodes sound at about 75 times real time:
// with 43 s of AAC held (8 s of FLAC, where FFV1 sets the pace anyway) its sound is done when x264 is.
constexpr std::size_t kSoundLeadBytes = std::size_t{1} << 20;
// A third of a second of sound, so that the mixing run does not wait for each frame's encoding.
constexpr std::size_t kQueuedSound = 16;
// The file's thread takes the work to write in batches, so that it wakes once for each instead of once
// for each picture: an encoder wakes it only if it waits for the batch's first.
constexpr std::size_t kWritesPerJob = 8;
// It only waits for what the others encode; this bounds the packets held while one encoder is behind.
constexpr std::size_t kQueuedWrites = 512 / kWritesPerJob;
constexpr int kCodedPixels = 4 * kFrameSize;
constexpr const char* kOutOfMemory = "out of memory for the video frames";

bool out_of_memory(std::string& error) {
  error = kOutOfMemory;
  return false;
}

}  // namespace

VideoFile::VideoFile()
    : screen_([this](std::int64_t tick, const Frame& frame, const Palette& palette) {
        queue_picture(tick, frame, palette);
      }),
      sound_(kSoundLeadBytes),
      sound_thread_(kQueuedSound),
      file_thread_(kQueuedWrites) {}

VideoFile::~VideoFile() {
  // Their jobs use what is freed here; the file's wait on the others', and on sound that may not come.
  sound_.abandon();
  file_thread_.drain();
  for (auto& thread : coder_threads_) thread->drain();
  sound_thread_.drain();
  av_frame_free(&sound_frame_);
  if (muxer_ != nullptr) avio_closep(&muxer_->pb);
  avformat_free_context(muxer_);
}

bool VideoFile::open(const std::string& path, const VideoSettings& settings, int sample_rate, int channels,
                     std::string& error) {
  path_ = path;
  channels_ = channels;
  lossless_ = settings.lossless;
  every_retrace_ = settings.every_retrace;
  // The capture says itself what failed; libav's own lines (encoder statistics) would bury that.
  av_log_set_level(AV_LOG_FATAL);
  if (avformat_alloc_output_context2(&muxer_, nullptr, nullptr, path.c_str()) < 0) {
    error = "cannot tell a video container from the name " + path;
    return false;
  }
  muxer_->flags |= AVFMT_FLAG_BITEXACT;  // no library version, creation time or random ids in the file
  if (lossless_ && avformat_query_codec(muxer_->oformat, AV_CODEC_ID_FFV1, FF_COMPLIANCE_NORMAL) != 1) {
    error = "a lossless video needs a Matroska file (.mkv)";
    return false;
  }
  if (!open_video(settings, error) || !open_audio(sample_rate, channels, error)) return false;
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

void VideoFile::sound_due(std::size_t frames) {
  sound_due_ += frames;
  const auto frame_size = static_cast<std::size_t>(audio_.codec().frame_size);
  for (; sound_due_ >= frame_size; sound_due_ -= frame_size) queue_sound();
}

void VideoFile::write_audio(const std::int16_t* interleaved, std::size_t frames) {
  pending_sound_.insert(pending_sound_.end(), interleaved, interleaved + frames * channels_);
  int frame_size = audio_.codec().frame_size;
  std::size_t chunk = static_cast<std::size_t>(frame_size) * channels_;
  std::size_t used = 0;
  for (; pending_sound_.size() - used >= chunk; used += chunk)
    queue_sound_encoding(pending_sound_.data() + used, frame_size);
  pending_sound_.erase(pending_sound_.begin(), pending_sound_.begin() + static_cast<std::ptrdiff_t>(used));
}

void VideoFile::finish_audio() {
  // The encoder takes a short last frame of sound.
  if (!pending_sound_.empty())
    queue_sound_encoding(pending_sound_.data(), static_cast<int>(pending_sound_.size() / channels_));
  sound_thread_.submit([this] { sound_.finish(); });
}

void VideoFile::audio_failed() {
  sound_thread_.drain();
  sound_.finish();
}

bool VideoFile::close(std::int64_t end_tick, std::string& error) {
  screen_.finish(end_tick);
  if (sound_due_ > 0) queue_sound();
  hand_over_writes();
  // The encoder is the mixing run's until it is done with it.
  sound_.wait_finished();
  for (auto& thread : coder_threads_) thread->wait_idle();
  file_thread_.wait_idle();
  for (auto& coder : coders_) {
    Packets packets;
    if (ok_) ok_ = coder->stream().encode(nullptr, packets, error_) && video().write(packets, error_);
  }
  if (ok_) ok_ = audio_.send(nullptr, error_);
  if (ok_) {
    int status = av_write_trailer(muxer_);
    if (status >= 0) status = avio_closep(&muxer_->pb);
    if (status < 0) fail("cannot write " + path_ + ": " + av_error_text(status));
  }
  error = error_;
  return ok_;
}

bool VideoFile::open_video(const VideoSettings& settings, std::string& error) {
  // x264's pictures refer to the ones before: one coder, on all the threads (0: as many as x264 picks).
  int coders = 1;
  const Size size = settings.stored_size();
  int threads_each = settings.threads;
  if (lossless_) {
    // FFV1's pictures are each coded on their own, so coders side by side give the same packets as one
    // and their count changes only the speed. Each holds a zeroed worst-case packet of 150 bytes a
    // pixel, so there are as many as four screens' worth of pixels; the threads left code slices in each.
    const int threads = settings.threads > 0
                            ? settings.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    coders = std::clamp(kCodedPixels / (size.width * size.height), 1, threads);
    threads_each = std::max(1, threads / coders);
  }
  for (int i = 0; i < coders; ++i) {
    auto coder = std::make_unique<PictureCoder>();
    EncodedStream& stream = coder->stream();
    if (!stream.create(lossless_ ? "ffv1" : "libx264", error)) return false;
    stream.codec().thread_count = threads_each;
    AVDictionary* options = nullptr;
    bool opened =
        set_up_video(settings, stream.codec(), options, error) &&
        stream.open(*muxer_, &options,
                    i == 0 ? EncodedStream::Output::own_stream : EncodedStream::Output::another_stream,
                    error);
    av_dict_free(&options);
    // At the screen's own size one coder's thread, x264's, sets the capture's pace with its own
    // turn-around, and the show's thread has time to spare.
    const bool on_caller = coders == 1 && size.width * size.height <= kFrameSize;
    if (!opened || !coder->make_picture(lossless_ ? PictureFormat::bgr0 : PictureFormat::yuv420,
                                        on_caller ? PictureCoder::Conversion::on_caller_thread
                                                  : PictureCoder::Conversion::on_coder_thread,
                                        error))
      return false;
    std::size_t queued = lossless_ ? kQueuedPerCoder : kQueuedPictures;
    if (on_caller) {
      const auto picture_bytes = static_cast<std::size_t>(
          av_image_get_buffer_size(stream.codec().pix_fmt, size.width, size.height, 1));
      queued = std::max<std::size_t>(2, queued * sizeof(Screen) / picture_bytes);
    }
    coders_.push_back(std::move(coder));
    coder_threads_.push_back(std::make_unique<OrderedWorker>(queued));
  }
  return true;
}

bool VideoFile::set_up_video(const VideoSettings& settings, AVCodecContext& codec, AVDictionary*& options,
                             std::string& error) {
  Size size = settings.stored_size();
  codec.width = size.width;
  codec.height = size.height;
  PixelAspect aspect = pixel_aspect(size);
  codec.sample_aspect_ratio = {aspect.num, aspect.den};
  codec.time_base = {1000, static_cast<int>(kRetraceTicksPer1000s)};
  if (every_retrace_) codec.framerate = {static_cast<int>(kRetraceTicksPer1000s), 1000};
  if (lossless_) {
    codec.pix_fmt = AV_PIX_FMT_BGR0;
    codec.gop_size = 1;  // every frame on its own, so that an editor can cut anywhere
    codec.level = 3;
    av_dict_set(&options, "slicecrc", "1", 0);
    return true;
  }
  const VideoQuality* quality = find_video_quality(settings.quality);
  if (quality == nullptr) {
    error = "there is no video quality named " + settings.quality;
    return false;
  }
  codec.pix_fmt = AV_PIX_FMT_YUV420P;
  codec.color_range = AVCOL_RANGE_MPEG;
  codec.colorspace = AVCOL_SPC_BT709;
  codec.color_primaries = AVCOL_PRI_BT709;
  codec.color_trc = AVCOL_TRC_BT709;
  av_dict_set(&options, "preset", quality->preset, 0);
  av_dict_set_int(&options, "crf", quality->crf, 0);
  std::string params = "cpu-independent=1";  // the same bytes on any processor
  if (*quality->x264_params != '\0') params += std::string(":") + quality->x264_params;
  av_dict_set(&options, "x264-params", params.c_str(), 0);
  return true;
}

bool VideoFile::open_audio(int sample_rate, int channels, std::string& error) {
  if (!audio_.create(lossless_ ? "flac" : "aac", error)) return false;
  AVCodecContext& codec = audio_.codec();
  codec.sample_fmt = lossless_ ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
  codec.sample_rate = sample_rate;
  codec.time_base = {1, sample_rate};
  if (!lossless_) codec.bit_rate = 192000;
  av_channel_layout_default(&codec.ch_layout, channels);
  AVDictionary* options = nullptr;
  // The default two-loop search takes twice the time for no difference that shows at 192 kbit/s.
  if (!lossless_) av_dict_set(&options, "aac_coder", "fast", 0);
  bool opened = audio_.open(*muxer_, &options, EncodedStream::Output::own_stream, error);
  av_dict_free(&options);
  if (!opened) return false;
  sound_frame_ = av_frame_alloc();
  if (sound_frame_ == nullptr) return out_of_memory(error);
  sound_frame_->format = codec.sample_fmt;
  sound_frame_->nb_samples = codec.frame_size;
  if (av_channel_layout_copy(&sound_frame_->ch_layout, &codec.ch_layout) < 0) return out_of_memory(error);
  return av_frame_get_buffer(sound_frame_, 0) >= 0 || out_of_memory(error);
}

void VideoFile::queue_picture(std::int64_t tick, const Frame& frame, const Palette& palette) {
  // At a constant rate the ticks in between repeat the picture before them.
  for (std::int64_t idle = last_tick_ + 1; every_retrace_ && last_tick_ >= 0 && idle < tick; ++idle)
    queue_coding(idle, last_input_);
  PictureCoder::Input input = coders_.front()->prepare(frame, palette);
  if (every_retrace_) last_input_ = input;
  last_tick_ = tick;
  queue_coding(tick, input);
}

void VideoFile::queue_coding(std::int64_t tick, const PictureCoder::Input& input) {
  std::size_t turn = next_coder_++ % coders_.size();
  // A job dropped after a failure on its thread breaks the promise, which ends the wait for it.
  auto promise = std::make_shared<std::promise<Encoded>>();
  std::future<Encoded> encoded = promise->get_future();
  coder_threads_[turn]->submit([coder = coders_[turn].get(), tick, input, promise] {
    Encoded result;
    coder->code(tick, input, result.packets, result.error);
    promise->set_value(std::move(result));
  });
  add_write(video(), std::move(encoded));
}

void VideoFile::queue_sound() {
  // Without a future: the file's thread takes it from the sound's queue.
  add_write(audio_, {});
}

void VideoFile::add_write(EncodedStream& stream, std::future<Encoded> encoded) {
  writes_.push_back({&stream, std::move(encoded)});
  if (writes_.size() == kWritesPerJob) hand_over_writes();
}

void VideoFile::hand_over_writes() {
  if (writes_.empty()) return;
  auto writes = std::make_shared<std::vector<Pending>>(std::move(writes_));
  writes_.clear();
  file_thread_.submit([this, writes] {
    for (Pending& pending : *writes) write(*pending.stream, pending.encoded);
  });
}

void VideoFile::write(EncodedStream& stream, std::future<Encoded>& encoded) {
  if (!ok_) return;
  Encoded result;
  if (!encoded.valid()) {
    // The mixing run ended short of the drawing run only where it failed, which it reports itself.
    if (!sound_.take(result.packets, result.error)) return fail("the sound ended before the pictures");
  } else {
    try {
      result = encoded.get();
    } catch (const std::future_error&) {
      return;  // its thread failed; the exception reaches the show's thread
    }
  }
  if (!result.error.empty()) return fail(std::move(result.error));
  ok_ = stream.write(result.packets, error_);
}

void VideoFile::queue_sound_encoding(const std::int16_t* interleaved, int frames) {
  auto samples = std::make_shared<std::vector<std::int16_t>>(
      interleaved, interleaved + static_cast<std::ptrdiff_t>(frames) * channels_);
  sound_thread_.submit([this, samples, frames] { encode_sound(samples->data(), frames); });
}

void VideoFile::encode_sound(const std::int16_t* interleaved, int frames) {
  Encoded encoded;
  if (!sound_failed_ && av_frame_make_writable(sound_frame_) < 0) {
    sound_failed_ = true;
    encoded.error = kOutOfMemory;
  } else if (!sound_failed_) {
    sound_frame_->nb_samples = frames;
    if (sound_frame_->format == AV_SAMPLE_FMT_S16) {
      std::copy(interleaved, interleaved + static_cast<std::ptrdiff_t>(frames) * channels_,
                reinterpret_cast<std::int16_t*>(sound_frame_->data[0]));
    } else {
      for (int c = 0; c < channels_; ++c) {
        auto* plane = reinterpret_cast<float*>(sound_frame_->data[c]);
        for (int i = 0; i < frames; ++i)
          plane[i] = static_cast<float>(interleaved[i * channels_ + c]) / 32768.0f;
      }
    }
    sound_frame_->pts = sound_sent_;
    sound_sent_ += frames;
    sound_failed_ = !audio_.encode(sound_frame_, encoded.packets, encoded.error);
  }
  sound_.put(std::move(encoded.packets), std::move(encoded.error));
}

void VideoFile::fail(std::string error) {
  ok_ = false;
  error_ = std::move(error);
  sound_.abandon();  // nothing more is written, so the mixing run need not wait for room
}

}  // namespace demo3
