// Gives the terminal back as the program found it, also from another thread just before the process
// ends at a second Ctrl+C: its settings, and the screen a full-screen dialog took over.
#pragma once

#include <termios.h>

#include <mutex>
#include <string>

namespace demo3 {

class TerminalGuard {
 public:
  // Remembers the settings of standard input when it is a terminal.
  TerminalGuard();
  // While a full-screen program holds the terminal: the bytes that leave it (main screen, cursor, colours).
  void set_leave_sequence(std::string bytes);
  void clear_leave_sequence();
  // Thread-safe: writes the leave sequence and puts the remembered settings back.
  void restore_now();

 private:
  std::mutex mutex_;
  bool remembered_ = false;
  termios settings_{};
  std::string leave_sequence_;
};

}  // namespace demo3
