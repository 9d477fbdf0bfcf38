// The page's keyboard: a key is waiting once the page set the run's latch (a key, a click, a tap, or the
// button that stops a recording).
#pragma once

#include "platform/platform.h"
#include "platform/realtime/key_latch.h"

namespace demo3 {

class LatchKeyboard : public Keyboard {
 public:
  explicit LatchKeyboard(const KeyLatch& keys) : keys_(keys) {}
  bool key_waiting() override { return keys_.is_set(); }

 private:
  const KeyLatch& keys_;
};

}  // namespace demo3
