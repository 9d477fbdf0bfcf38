// The choices of the --video output: its stored size, lossy quality or lossless, the encoder's thread
// count and whether idle retraces get frames of their own.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/common/screen_geometry.h"

namespace demo3 {

// A named x264 setting: the constant rate factor, the speed preset and options over the preset.
struct VideoQuality {
  const char* name;
  int crf;
  const char* preset;
  const char* x264_params = "";
};

// The named qualities, the default first.
std::span<const VideoQuality> video_qualities();
const VideoQuality* find_video_quality(const std::string& name);

inline constexpr Size kDefaultVideoSize{1280, 960};
inline constexpr Size kExactVideoSize{320, 200};
// x264's output depends on its thread count but not on the machine once the count is fixed. Eight
// keep many cores busy and cost nothing on two.
inline constexpr int kDefaultEncoderThreads = 8;

struct VideoSettings {
  std::optional<Size> size;  // default: 320x200 when lossless, kDefaultVideoSize otherwise
  bool lossless = false;  // FFV1 in RGB and FLAC instead of x264 and AAC
  std::string quality = video_qualities().front().name;
  int threads = kDefaultEncoderThreads;  // 0: as many as the encoder picks for this machine
  bool every_retrace = false;  // a constant 70.086 frames a second, idle retraces repeating the picture

  Size stored_size() const { return size ? *size : lossless ? kExactVideoSize : kDefaultVideoSize; }
};

// Reads WxH: a whole multiple of 320x200 (stored with a 5:6 pixel aspect, shown at 4:3) or an even 4:3
// size (square pixels), at most 16 times the screen across. Nothing with a reason otherwise.
std::optional<Size> parse_video_size(const std::string& text, std::string& error);

// The width:height of one stored pixel that shows the picture at 4:3.
struct PixelAspect {
  int num;
  int den;
};
PixelAspect pixel_aspect(Size size);

}  // namespace demo3
