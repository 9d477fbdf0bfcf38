// The show's files: looked up in one directory without regard to letter case, as on the
// file system the show was made for.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace demo3 {

// Whether two names are equal, ASCII letter case aside.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The path of the entry of `directory` whose name equals `name` ignoring ASCII case; an exact
// match wins over others. Names with a directory part are never looked up.
std::optional<std::filesystem::path> find_file_ignoring_case(const std::filesystem::path& directory,
                                                             std::string_view name);

class DirectoryFiles : public FileSystem {
 public:
  explicit DirectoryFiles(std::filesystem::path directory = ".") : directory_(std::move(directory)) {}
  std::optional<std::vector<std::uint8_t>> read_file(std::string_view name) override;

 private:
  std::filesystem::path directory_;
};

// The whole file at `path`; nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path);

}  // namespace demo3
