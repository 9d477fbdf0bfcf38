// Runs a step of the show that may end the program and answers the exit status it ended with.
#pragma once

#include <functional>

#include "demo/entry.h"

namespace demo3::testing {

// -1 when the step returned normally.
inline int exit_status_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

}  // namespace demo3::testing
