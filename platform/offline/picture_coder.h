// One encoder of the video's pictures, with the picture it turns the screen into. x264 codes every
// picture with one; FFV1, whose pictures are each a key frame coded on its own, codes with several
// side by side, which gives the same packets as one would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/offline/encoded_stream.h"
#include "platform/offline/screen_scaler.h"
#include "platform/platform.h"

struct AVFrame;

namespace demo3 {

// The screen of one retrace tick.
using Screen = std::pair<Frame, Palette>;

class PictureCoder {
 public:
  // Where the screen becomes the encoder's picture.
  enum class Conversion {
    // In code(): a queue of work for the coder holds screens, a small part of a large picture.
    on_coder_thread,
    // In prepare(): the coder's thread only encodes. At the screen's own size x264's turn-around on that
    // thread sets the capture's pace, and the show's thread has time to spare.
    on_caller_thread,
  };
  // What code() takes for one tick: the screen, or its picture when the caller's thread converts.
  struct Input {
    std::shared_ptr<const Screen> screen;
    std::shared_ptr<const AVFrame> picture;
  };

  PictureCoder() = default;
  PictureCoder(const PictureCoder&) = delete;
  PictureCoder& operator=(const PictureCoder&) = delete;
  ~PictureCoder();

  // Set up its codec(), open it, then make the picture of its size; false with a reason.
  EncodedStream& stream() { return stream_; }
  bool make_picture(PictureFormat format, Conversion conversion, std::string& error);

  // On the caller's thread, before the screen goes to code(); throws std::bad_alloc without memory for
  // the picture.
  Input prepare(const Frame& frame, const Palette& palette);
  // Encodes the input at `tick`; a screen converted last is sent again as it stands. After a failure,
  // which is reported once, it does nothing.
  bool code(std::int64_t tick, const Input& input, Packets& packets, std::string& error);

 private:
  bool fail(std::string& error);

  EncodedStream stream_;
  Conversion conversion_ = Conversion::on_coder_thread;
  std::optional<ScreenScaler> scaler_;
  AVFrame* picture_ = nullptr;  // the one converted here, or a reference to the caller's with its time
  std::shared_ptr<const Screen> converted_;
  // The last screen prepare() converted and its picture, from which the next copies what did not change.
  Screen previous_screen_;
  std::shared_ptr<const AVFrame> previous_picture_;
  bool failed_ = false;
};

}  // namespace demo3
