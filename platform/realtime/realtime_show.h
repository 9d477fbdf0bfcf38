// The show on a desktop, as the demo3 program runs it; the measuring harness runs the same with a
// recorder.
#pragma once

#include "platform/realtime/timing_recorder.h"

namespace demo3 {

// `argc` as main got it: any argument opens the sound setup dialog first. With a recorder, the
// timing of presents, audio buffers and status changes is recorded there.
int run_realtime_show(int argc, TimingRecorder* recorder = nullptr);

}  // namespace demo3
