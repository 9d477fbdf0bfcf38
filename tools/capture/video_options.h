// The --video group of demo3-capture's command line: size, quality or lossless, encoder threads and
// frame timing.
#pragma once

#include <CLI/CLI.hpp>

#include "platform/offline/capture.h"

namespace demo3 {

// Adds the --video flags to the app; they fill options.video_path and options.video.
void add_video_options(CLI::App& app, CaptureOptions& options);

}  // namespace demo3
