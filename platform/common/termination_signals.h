// Termination requests (SIGINT, SIGTERM, SIGHUP) taken as a request to end the normal way: the first
// one is passed on; a second one, or SIGQUIT, ends the process at once after a last clean-up.
#pragma once

#include <functional>
#include <thread>

namespace demo3 {

class TerminationSignals {
 public:
  // Blocks the signals in the calling thread and every thread started after it, and watches for them
  // on a thread of its own, which also calls both reactions. Construct it before any other thread exists.
  TerminationSignals(std::function<void()> on_request, std::function<void()> before_exit);
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
  ~TerminationSignals();

 private:
  void watch();

  std::function<void()> on_request_;
  std::function<void()> before_exit_;
  int signal_fd_ = -1;
  int stop_fd_ = -1;
  std::thread thread_;
};

}  // namespace demo3
