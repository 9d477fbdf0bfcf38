// demo3-probe: the real show, exactly as demo3 runs it, with the timing of every present, audio
// buffer, status change and song row written to a file at its end, for measure.py beside it.
//
//   demo3-probe LOG [setup]    (run from the run directory; a second argument opens the dialog)
#include <cstdio>

#include "platform/realtime/realtime_show.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: demo3-probe LOG [setup]\n");
    return 2;
  }
  demo3::TimingRecorder recorder;
  // The show sees the arguments after the log's name, as demo3 sees its own.
  int status = demo3::run_realtime_show(argc - 1, &recorder);
  if (!recorder.write(argv[1])) {
    std::fprintf(stderr, "demo3-probe: could not write %s\n", argv[1]);
    return status == 0 ? 1 : status;
  }
  return status;
}
