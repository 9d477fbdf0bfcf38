// Whether a program a test runs is installed, so that a test without it can skip instead of failing
// on its empty output.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace demo3::testing {

inline bool command_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (access(((directory.empty() ? std::string(".") : directory) + "/" + name).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

}  // namespace demo3::testing
