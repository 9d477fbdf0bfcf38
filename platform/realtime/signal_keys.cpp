// A signalfd read on a plain thread rather than a handler, so that the reaction may lock and write.
#include "platform/realtime/signal_keys.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace demo3 {

SignalKeys::SignalKeys(KeyLatch& keys, TerminalGuard& terminal) : keys_(keys), terminal_(terminal) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal_fd_ = signalfd(-1, &signals, SFD_CLOEXEC);
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  if (signal_fd_ >= 0 && stop_fd_ >= 0) {
    thread_ = std::thread([this] { watch(); });
  } else {
    // Nobody could read them: let the signals end the program the ordinary way.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  }
}

SignalKeys::~SignalKeys() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(stop_fd_, &one, sizeof one);
    thread_.join();
  }
  if (signal_fd_ >= 0) close(signal_fd_);
  if (stop_fd_ >= 0) close(stop_fd_);
}

void SignalKeys::watch() {
  int received = 0;
  for (;;) {
    pollfd fds[2] = {{signal_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    signalfd_siginfo info;
    if (read(signal_fd_, &info, sizeof info) != sizeof info) continue;
    if (++received == 1) {
      keys_.set();
      continue;
    }
    // The second request: no more waiting for the exit path. Ending the process stops the audio.
    terminal_.restore_now();
    _exit(128 + static_cast<int>(info.ssi_signo));
  }
}

}  // namespace demo3
