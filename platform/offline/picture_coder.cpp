// Converting a screen into the encoder's picture and encoding it.
#include "platform/offline/picture_coder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace demo3 {
namespace {

constexpr const char* kOutOfMemory = "out of memory for the video frames";

}  // namespace

PictureCoder::~PictureCoder() { av_frame_free(&picture_); }

bool PictureCoder::make_picture(PictureFormat format, std::string& error) {
  const AVCodecContext& codec = stream_.codec();
  scaler_.emplace(codec.width, codec.height, format);
  picture_ = av_frame_alloc();
  if (picture_ != nullptr) {
    picture_->format = codec.pix_fmt;
    picture_->width = codec.width;
    picture_->height = codec.height;
    if (av_frame_get_buffer(picture_, 0) >= 0) return true;
  }
  error = kOutOfMemory;
  return false;
}

bool PictureCoder::code(std::int64_t tick, const std::shared_ptr<const Screen>& screen, Packets& packets,
                        std::string& error) {
  if (failed_) return false;
  if (screen != converted_) {
    if (av_frame_make_writable(picture_) < 0) {
      error = kOutOfMemory;
      failed_ = true;
      return false;
    }
    scaler_->convert(screen->first, screen->second, *picture_);
    converted_ = screen;
  }
  picture_->pts = tick;
  failed_ = !stream_.encode(picture_, packets, error);
  return !failed_;
}

}  // namespace demo3
