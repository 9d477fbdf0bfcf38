// The --video choices: named qualities and the sizes a picture can be stored at.
#include "platform/offline/video_settings.h"

#include <array>
#include <charconv>
#include <numeric>

#include "platform/platform.h"

namespace demo3 {
namespace {

constexpr int kMaxFactor = 16;

// Measured on the plasma, the hardest picture for H.264, at 1280x960: ultrafast with CABAC takes
// 0.58 of superfast's processor time for a slightly better SSIM at 1.3 times the bits (CABAC alone
// saves a quarter of ultrafast's bits for a fifth more time). Superfast stays where size or fidelity
// matter more than time. See the README for the table.
constexpr std::array kQualities{
    VideoQuality{"good", 18, "ultrafast", "cabac=1"},
    VideoQuality{"small", 23, "superfast"},
    VideoQuality{"fine", 14, "superfast"},
};

bool read_number(const char*& at, const char* end, int& value) {
  auto [next, status] = std::from_chars(at, end, value);
  at = next;
  return status == std::errc{};
}

}  // namespace

std::span<const VideoQuality> video_qualities() { return kQualities; }

const VideoQuality* find_video_quality(const std::string& name) {
  for (const auto& quality : kQualities) {
    if (name == quality.name) return &quality;
  }
  return nullptr;
}

std::optional<Size> parse_video_size(const std::string& text, std::string& error) {
  Size size;
  const char* at = text.data();
  const char* end = at + text.size();
  bool read = read_number(at, end, size.width) && at != end && (*at == 'x' || *at == 'X') &&
              read_number(++at, end, size.height) && at == end;
  if (!read || size.width <= 0 || size.height <= 0) {
    error = "the size " + text + " is not WIDTHxHEIGHT";
    return std::nullopt;
  }
  bool whole_multiple = size.width % kScreenWidth == 0 && size.height % kScreenHeight == 0 &&
                        size.width / kScreenWidth == size.height / kScreenHeight;
  bool four_thirds = size.width * 3 == size.height * 4 && size.width % 2 == 0 && size.height % 2 == 0;
  if (!(whole_multiple || four_thirds) || size.width < kScreenWidth ||
      size.width > kScreenWidth * kMaxFactor) {
    error = "the size " + text +
            " is neither a multiple of 320x200 nor an even 4:3 size from 320x240 to 5120x3840";
    return std::nullopt;
  }
  return size;
}

PixelAspect pixel_aspect(Size size) {
  int num = size.height * 4;
  int den = size.width * 3;
  int divisor = std::gcd(num, den);
  return {num / divisor, den / divisor};
}

}  // namespace demo3
