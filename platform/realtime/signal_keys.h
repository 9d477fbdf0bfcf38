// Ctrl+C and termination requests as key presses: the first runs the show's normal exit path, a
// second one ends the process at once with the terminal given back.
#pragma once

#include <thread>

#include "platform/realtime/key_latch.h"
#include "platform/realtime/terminal_guard.h"

namespace demo3 {

class SignalKeys {
 public:
  // Blocks SIGINT and SIGTERM in the calling thread and every thread started after it, and watches
  // for them on a thread of its own. Construct it before any other thread exists.
  SignalKeys(KeyLatch& keys, TerminalGuard& terminal);
  SignalKeys(const SignalKeys&) = delete;
  SignalKeys& operator=(const SignalKeys&) = delete;
  ~SignalKeys();

 private:
  void watch();

  KeyLatch& keys_;
  TerminalGuard& terminal_;
  int signal_fd_ = -1;
  int stop_fd_ = -1;
  std::thread thread_;
};

}  // namespace demo3
