// "A key is waiting": set by a key press in the window, its close button or a signal, never cleared,
// because the show only ever tests for a key and leaves it in the buffer.
#pragma once

#include <atomic>

namespace demo3 {

class KeyLatch {
 public:
  // Safe from any thread.
  void set() { set_.store(true); }
  bool is_set() const { return set_.load(); }

 private:
  std::atomic<bool> set_{false};
};

}  // namespace demo3
