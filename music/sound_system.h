// The show's routines around the sound library: start-up up to a playing module, the per-frame
// poll of the play status, shutdown, and the error exit they share.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace demo3 {

struct Demo;

inline constexpr std::string_view moduleName = "compomu6.it";

struct Music {
  int playHandle = 0;
  bool started = false;  // from MIDASstartup on, MIDASclose is due at a failure
  PlayStatus status{};
  std::uint32_t position = 0;
  std::uint32_t pattern = 0;
  std::uint32_t row = 0;
  std::int32_t syncinfo = 0;
};

// 0: the module is playing; 1: the user left the configuration dialog.
int sound_system_init(Demo& demo, int argc);
void update_info(Demo& demo);
void sound_system_deinit(Demo& demo);
[[noreturn]] void MIDASerror(Demo& demo);

}  // namespace demo3
