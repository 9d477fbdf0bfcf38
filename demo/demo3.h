// Everything the show holds for the whole run: the machine's services, the music and what the
// scenes share, wired together once.
#pragma once

#include "effects/scene.h"
#include "effects/show.h"
#include "music/sound_system.h"
#include "platform/platform.h"

namespace demo3 {

struct Demo {
  explicit Demo(Platform& platform_services)
      : platform(platform_services), music(platform.sound, platform.console) {}

  Platform& platform;
  Music music;
  Show show;
  Stage stage{platform.display, platform.files, music};
};

}  // namespace demo3
