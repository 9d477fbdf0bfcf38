// The show's files: looked up without regard to letter case, as on the file system the show was made
// for, in each directory of a search path in turn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

// Whether two names are equal, ASCII letter case aside.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The path of the entry of `directory` whose name equals `name` ignoring ASCII case; an exact
// match wins over others. Names with a directory part are never looked up.
std::optional<std::filesystem::path> find_file_ignoring_case(const std::filesystem::path& directory,
                                                             std::string_view name);

// Directories looked in, in order; the first that holds the name gives the file.
using SearchPath = std::vector<std::filesystem::path>;

// The file `name` in the first directory of `directories` that holds it, ignoring case in each.
std::optional<std::filesystem::path> find_in_search_path(const SearchPath& directories,
                                                         std::string_view name);

// The first directory (the one the show runs in) as "the current directory", the others by path,
// joined with ", " and "or".
std::string describe_search_path(const SearchPath& directories);

// Why `name` is not found in any of `directories`: no such entry, or one that is not a regular file.
std::string missing_file_reason(const SearchPath& directories, std::string_view name);

class DirectoryFiles : public FileSystem {
 public:
  explicit DirectoryFiles(SearchPath directories) : directories_(std::move(directories)) {}
  explicit DirectoryFiles(std::filesystem::path directory = ".") : directories_{std::move(directory)} {}
  std::optional<std::vector<std::uint8_t>> read_file(std::string_view name) override;
  // The file that could not be read last and why, for a line after the show's own message, which names
  // nothing; empty when every read succeeded. The show's read_file has no room for a reason.
  const std::string& error() const { return error_; }

 private:
  SearchPath directories_;
  std::string error_;
};

// No module or picture comes near this; a larger file is refused before it is read.
inline constexpr std::int64_t kLargestInputBytes = std::int64_t{128} << 20;

// The whole regular file at `path`; nothing, with the reason, when it cannot be opened or read, is not
// a regular file or is larger than kLargestInputBytes.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::string& error);

}  // namespace demo3
