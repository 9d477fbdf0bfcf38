// The show on a desktop: SDL window and audio, the terminal as its console, signals as keys.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/standard_descriptors.h"
#include "platform/realtime/command_line.h"
#include "platform/realtime/realtime_show.h"

int main(int argc, char** argv) {
  using namespace demo3;
  open_closed_standard_descriptors();
  // A reader that went away is a write failure to report, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  // Answered before anything of the show starts; every other argument is the show's own. A text that
  // could not be written (a full disk, a closed pipe) is a failure.
  auto print = [](const std::string& text) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "demo3: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  };
  switch (read_command_line(argc, argv)) {
    case CommandLineRequest::help:
      return print(help_text());
    case CommandLineRequest::version:
      return print(version_text());
    case CommandLineRequest::show:
      break;
  }
  return run_realtime_show(argc);
}
