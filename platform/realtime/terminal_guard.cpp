// Restoring with plain system calls, so it works whatever the main thread is doing.
#include "platform/realtime/terminal_guard.h"

#include <unistd.h>

#include <string_view>

namespace demo3 {

TerminalGuard::TerminalGuard() {
  remembered_ = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &settings_) == 0;
}

void TerminalGuard::set_leave_sequence(std::string bytes) {
  std::lock_guard lock(mutex_);
  leave_sequence_ = std::move(bytes);
}

void TerminalGuard::clear_leave_sequence() { set_leave_sequence({}); }

// Holds the same lock as the setter, so the sequence cannot be replaced while it is being written.
void TerminalGuard::restore_now() {
  std::lock_guard lock(mutex_);
  std::string_view left = leave_sequence_;
  while (!left.empty()) {
    // A write may take only part of the bytes, so the rest is tried again; an error ends the loop
    // but the settings are still restored below.
    ssize_t result = ::write(STDOUT_FILENO, left.data(), left.size());
    if (result <= 0) break;
    left.remove_prefix(static_cast<std::size_t>(result));
  }
  if (remembered_) tcsetattr(STDIN_FILENO, TCSANOW, &settings_);
}

}  // namespace demo3
