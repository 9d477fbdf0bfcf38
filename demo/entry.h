// The program's entry: start-up in its fixed order, the hand-over to the timeline, the exit path,
// and the end of the run when a step fails.
#pragma once

namespace demo3 {

struct Platform;

// The whole run; answers the exit status.
int run_demo(Platform& platform, int argc);

}  // namespace demo3
