#include "platform/common/directory_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace demo3 {
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::filesystem::path> find_file_ignoring_case(const std::filesystem::path& directory,
                                                             std::string_view name) {
  // A plain name only: the show asks for fixed names, never paths.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return std::nullopt;
  }
  std::error_code error;
  auto exact = directory / std::string(name);
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  std::optional<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    auto entry_name = entry.path().filename().string();
    if (equal_ignoring_case(entry_name, name) && entry.is_regular_file(error)) {
      // Several spellings of one name: take the first in sorted order, so the choice is stable.
      if (!found || entry.path().filename() < found->filename()) found = entry.path();
    }
  }
  return found;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> DirectoryFiles::read_file(std::string_view name) {
  auto path = find_file_ignoring_case(directory_, name);
  if (!path) return std::nullopt;
  return read_whole_file(*path);
}

}  // namespace demo3
