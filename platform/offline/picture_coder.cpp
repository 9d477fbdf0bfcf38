// Converting a screen into the encoder's picture and encoding it.
#include "platform/offline/picture_coder.h"

#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace demo3 {
namespace {

constexpr const char* kOutOfMemory = "out of memory for the video frames";

}  // namespace

PictureCoder::~PictureCoder() { av_frame_free(&picture_); }

bool PictureCoder::make_picture(PictureFormat format, Conversion conversion, std::string& error) {
  const AVCodecContext& codec = stream_.codec();
  scaler_.emplace(codec.width, codec.height, format);
  conversion_ = conversion;
  picture_ = av_frame_alloc();
  if (picture_ != nullptr) {
    // The frame stays without buffers here, since code() makes it a reference to the caller's
    // picture. The other mode converts into it and needs its own.
    if (conversion == Conversion::on_caller_thread) return true;
    picture_->format = codec.pix_fmt;
    picture_->width = codec.width;
    picture_->height = codec.height;
    if (av_frame_get_buffer(picture_, 0) >= 0) return true;
  }
  error = kOutOfMemory;
  return false;
}

PictureCoder::Input PictureCoder::prepare(const Frame& frame, const Palette& palette) {
  if (conversion_ == Conversion::on_coder_thread)
    return {std::make_shared<const Screen>(frame, palette), nullptr};
  // A new picture each time, because the previous one may still be queued or held by the encoder;
  // it is only read, as the base for the changes.
  Picture picture = scaler_->new_picture();
  if (previous_picture_) {
    scaler_->convert_changes(frame, palette, previous_screen_.first, previous_screen_.second,
                             *previous_picture_, *picture);
  } else {
    scaler_->convert(frame, palette, *picture);
  }
  previous_screen_ = {frame, palette};
  previous_picture_ = std::move(picture);
  return {nullptr, previous_picture_};
}

bool PictureCoder::code(std::int64_t tick, const Input& input, Packets& packets, std::string& error) {
  // After a failure nothing more is encoded, and `error` is left untouched because the first call
  // has already given the reason.
  if (failed_) return false;
  if (input.picture) {
    // The caller's picture may go out again at a later tick, so its time goes on a reference of its own.
    if (av_frame_ref(picture_, input.picture.get()) < 0) return fail(error);
  } else if (input.screen != converted_) {
    // The encoder may still hold the last picture's buffers; this gives the frame its own before
    // they are overwritten. The same screen sent again skips the conversion, and keeping it in
    // converted_ stops its address from being reused.
    if (av_frame_make_writable(picture_) < 0) return fail(error);
    scaler_->convert(input.screen->first, input.screen->second, *picture_);
    converted_ = input.screen;
  }
  picture_->pts = tick;
  failed_ = !stream_.encode(picture_, packets, error);
  // Drops the reference even when encoding failed, leaving the frame empty for the next
  // av_frame_ref.
  if (input.picture) av_frame_unref(picture_);
  return !failed_;
}

bool PictureCoder::fail(std::string& error) {
  error = kOutOfMemory;
  failed_ = true;
  return false;
}

}  // namespace demo3
