// The show's files read whole from one directory, the name matched without regard to letter case.
#include "platform/common/directory_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

std::optional<std::filesystem::path> find_in_search_path(const SearchPath& directories,
                                                         std::string_view name) {
  for (const auto& directory : directories) {
    if (auto path = find_file_ignoring_case(directory, name)) return path;
  }
  return std::nullopt;
}

std::string describe_search_path(const SearchPath& directories) {
  std::string text;
  for (std::size_t i = 0; i < directories.size(); ++i) {
    if (i > 0) text += i + 1 == directories.size() ? " or " : ", ";
    text += i == 0 ? "the current directory" : directories[i].string();
  }
  return text;
}

std::string missing_file_reason(const SearchPath& directories, std::string_view name) {
  if (name.find('/') != std::string_view::npos) return "no such file in " + describe_search_path(directories);
  for (const auto& directory : directories) {
    std::vector<std::filesystem::path> candidates{directory / std::string(name)};
    std::error_code unlisted;  // a directory that cannot be listed still has its exact name looked at
    for (const auto& entry : std::filesystem::directory_iterator(directory, unlisted)) {
      if (equal_ignoring_case(entry.path().filename().string(), name)) candidates.push_back(entry.path());
    }
    for (const auto& candidate : candidates) {
      std::error_code error;
      if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) continue;
      // A link that loops or leads into a directory that cannot be searched says so.
      auto status = std::filesystem::status(candidate, error);
      if (error && error != std::errc::no_such_file_or_directory) return error.message();
      if (std::filesystem::exists(status)) return "not a regular file";
    }
  }
  return "no such file in " + describe_search_path(directories);
}

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::string& error) {
  auto failed = [&](std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    error = std::move(reason);
    return std::nullopt;
  };
  // Without blocking, so that a FIFO is refused instead of waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(std::strerror(errno));
  struct stat info {};
  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else if (info.st_size > kLargestInputBytes) {
    reason =
        "larger than " + std::to_string(kLargestInputBytes >> 20) + " MiB, more than any show file needs";
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) reason = std::strerror(errno);
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read is taken as it now is.
    bytes.resize(done);
  }
  ::close(fd);
  if (!reason.empty()) return failed(reason);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> DirectoryFiles::read_file(std::string_view name) {
  auto path = find_in_search_path(directories_, name);
  std::string reason;
  auto bytes = path ? read_whole_file(*path, reason) : std::nullopt;
  if (!path) reason = missing_file_reason(directories_, name);
  if (!bytes) error_ = "cannot read \"" + std::string(name) + "\": " + reason;
  return bytes;
}

}  // namespace demo3
