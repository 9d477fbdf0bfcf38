// Palette lookup and the x4 blow-up by hand; the 800 to 960 rows and the YUV conversion by libswscale.
#include "platform/offline/screen_scaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>

#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

constexpr int kBlownUpHeight = kScreenHeight * ScreenScaler::kScale;

SwsContext* make_scaler() {
  // Bit-exact rounding so the same screen gives the same picture on any processor.
  SwsContext* sws = sws_getContext(ScreenScaler::kWidth, kBlownUpHeight, AV_PIX_FMT_RGB24, ScreenScaler::kWidth,
                                   ScreenScaler::kHeight, AV_PIX_FMT_YUV420P,
                                   SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (sws == nullptr) return nullptr;
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(sws, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  return sws;
}

}  // namespace

ScreenScaler::ScreenScaler() : sws_(make_scaler()), blown_up_(av_frame_alloc()) {
  if (blown_up_ == nullptr) return;
  blown_up_->format = AV_PIX_FMT_RGB24;
  blown_up_->width = kWidth;
  blown_up_->height = kBlownUpHeight;
  if (av_frame_get_buffer(blown_up_, 0) < 0) av_frame_free(&blown_up_);
}

ScreenScaler::~ScreenScaler() {
  av_frame_free(&blown_up_);
  sws_freeContext(sws_);
}

bool ScreenScaler::convert(const Frame& frame, const Palette& palette, AVFrame& yuv) {
  std::array<std::array<std::uint8_t, 3>, 256> colours;
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) colours[i][c] = vga_component_to_8bit(palette[i * 3 + c]);
  }
  const int stride = blown_up_->linesize[0];
  const int row_bytes = kWidth * 3;
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* row = blown_up_->data[0] + static_cast<std::ptrdiff_t>(y) * kScale * stride;
    std::uint8_t* out = row;
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto& colour = colours[frame[y * kScreenWidth + x]];
      for (int copy = 0; copy < kScale; ++copy) out = std::copy(colour.begin(), colour.end(), out);
    }
    for (int copy = 1; copy < kScale; ++copy) std::copy(row, row + row_bytes, row + copy * stride);
  }
  return sws_scale_frame(sws_, &yuv, blown_up_) >= 0;
}

}  // namespace demo3
