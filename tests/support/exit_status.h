// Runs a step of the show that may end the program and answers the end it raised.
#pragma once

#include <functional>
#include <optional>

#include "display/program_end.h"

namespace demo3::testing {

// Nothing when the step returned normally.
inline std::optional<ProgramEnd> end_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

}  // namespace demo3::testing
