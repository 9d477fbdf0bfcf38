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
  PictureCoder() = default;
  PictureCoder(const PictureCoder&) = delete;
  PictureCoder& operator=(const PictureCoder&) = delete;
  ~PictureCoder();

  // Set up its codec(), open it, then make the picture of its size; false with a reason.
  EncodedStream& stream() { return stream_; }
  bool make_picture(PictureFormat format, std::string& error);

  // Encodes the screen at `tick`; the screen it converted last is sent again as it stands. After a
  // failure, which is reported once, it does nothing.
  bool code(std::int64_t tick, const std::shared_ptr<const Screen>& screen, Packets& packets,
            std::string& error);

 private:
  EncodedStream stream_;
  std::optional<ScreenScaler> scaler_;
  AVFrame* picture_ = nullptr;
  std::shared_ptr<const Screen> converted_;
  bool failed_ = false;
};

}  // namespace demo3
