// The program's own place from /proc, or without it from the name the kernel kept, and the data
// directories found from there and from the environment.
#include "platform/common/data_directories.h"

#include <sys/auxv.h>

#include <cstdlib>
#include <system_error>

#include "build_config.h"

namespace demo3 {

std::optional<std::filesystem::path> user_data_directory(const char* xdg_data_home, const char* home) {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/')
    return std::filesystem::path(xdg_data_home) / "demo3";
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local/share/demo3";
  return std::nullopt;
}

namespace {

std::optional<std::filesystem::path> program_path() {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return program;
  // Without /proc (a chroot, some sandboxes): the name the program was started by, which the
  // kernel keeps for it; relative names are from the directory it started in, still the current one.
  const auto* started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (started_as == nullptr) return std::nullopt;
  program = std::filesystem::weakly_canonical(std::filesystem::absolute(started_as, error), error);
  if (error) return std::nullopt;
  return program;
}

}  // namespace

std::optional<std::filesystem::path> installed_data_directory() {
  auto program = program_path();
  if (!program) return std::nullopt;
  return (program->parent_path() / kInstalledDataFromPrograms).lexically_normal();
}

SearchPath data_directories() {
  SearchPath directories;
  if (auto user = user_data_directory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))) {
    directories.push_back(*user);
  }
  if (auto installed = installed_data_directory()) directories.push_back(*installed);
  return directories;
}

SearchPath show_search_path() {
  SearchPath directories{"."};
  for (auto& directory : data_directories()) directories.push_back(std::move(directory));
  return directories;
}

}  // namespace demo3
