// The show for the page's "Save as video": run on the capture's virtual clock, faster than real time,
// each retrace tick at which the screen changed scaled to the video's size and handed to the page's
// encoders, with the music the capture would write.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/common/screen_geometry.h"
#include "platform/realtime/key_latch.h"

namespace demo3 {

// Runs the whole show, or up to a key in `stop`; answers its exit status. The show's files are in
// `directory`; the music goes to a WAV file in `scratch`, which the page reads as it grows.
int record_video(std::int64_t seed, Size size, const std::filesystem::path& directory,
                 const std::filesystem::path& scratch, const KeyLatch& stop);

}  // namespace demo3
