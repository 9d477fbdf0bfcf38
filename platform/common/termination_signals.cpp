// A signalfd read on a plain thread rather than a handler, so that the reactions may lock and write.
#include "platform/common/termination_signals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <system_error>

namespace demo3 {

TerminationSignals::TerminationSignals(std::function<void()> on_request, std::function<void()> before_exit)
    : on_request_(std::move(on_request)), before_exit_(std::move(before_exit)) {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal_fd_ = signalfd(-1, &signals, SFD_CLOEXEC);
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  if (signal_fd_ >= 0 && stop_fd_ >= 0) {
    try {
      thread_ = std::thread([this] { watch(); });
      return;
    } catch (const std::system_error&) {
      // No thread to be had (memory or a process limit); the show can still run.
    }
  }
  // Nobody could read them: let the signals end the program the ordinary way.
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

TerminationSignals::~TerminationSignals() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(stop_fd_, &one, sizeof one);
    thread_.join();
  }
  if (signal_fd_ >= 0) close(signal_fd_);
  if (stop_fd_ >= 0) close(stop_fd_);
}

void TerminationSignals::watch() {
  int received = 0;
  for (;;) {
    pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    signalfd_siginfo info;
    if (read(signal_fd_, &info, sizeof info) != sizeof info) continue;
    // SIGQUIT (Ctrl+\) asks to quit at once, as it does everywhere.
    if (++received == 1 && info.ssi_signo != SIGQUIT) {
      on_request_();
      continue;
    }
    // No more waiting for the exit path. Ending the process stops the audio.
    before_exit_();
    _exit(128 + static_cast<int>(info.ssi_signo));
  }
}

}  // namespace demo3
