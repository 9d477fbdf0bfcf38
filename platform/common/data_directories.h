// Where the show's files may be besides the current directory: the user's own data directory and the
// data directory installed with the programs.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/common/directory_files.h"

namespace demo3 {

// $XDG_DATA_HOME/demo3 when that is an absolute path, otherwise $HOME/.local/share/demo3; nothing
// without either (arguments as getenv gives them).
std::optional<std::filesystem::path> user_data_directory(const char* xdg_data_home, const char* home);

// share/demo3 beside the running program's bin directory, so an installed tree works wherever it
// was installed or moved to.
std::optional<std::filesystem::path> installed_data_directory();

// The user's data directory, then the installed one: where a file not in the current directory is
// looked for.
SearchPath data_directories();

// The current directory first, so that a user's own file of the same name wins and a run from the
// show's own directory is as before, then the data directories.
SearchPath show_search_path();

}  // namespace demo3
