// The capture's display: no window; each present and retrace wait moves the virtual clock to the
// next retrace tick and is traced with the CRC-32 of its frame or palette. Screen changes also go to
// the video, when there is one.
#pragma once

#include "platform/offline/capture_state.h"
#include "platform/platform.h"

namespace demo3 {

class OfflineDisplay : public DisplayDevice {
 public:
  explicit OfflineDisplay(CaptureState& state) : state_(state) {}
  bool set_mode(int mode) override;
  void set_palette(const Palette& palette) override;
  void wait_retrace() override;
  void present(const Frame& frame) override;
  std::string error() const override { return {}; }

  const Palette& palette() const { return palette_; }

 private:
  // To the video and the contact sheet, at the tick it is uploaded in.
  void palette_shown(const Palette& palette);

  CaptureState& state_;
  Palette palette_{};
};

}  // namespace demo3
