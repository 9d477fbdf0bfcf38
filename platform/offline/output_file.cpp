// The temporaries are registered process-wide, so that a second termination request can remove them
// from the signal thread while the capture is still writing.
#include "platform/offline/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace demo3 {
namespace {

std::mutex registry_mutex;
std::vector<std::string>& registry() {
  static std::vector<std::string> temporaries;
  return temporaries;
}

void unregister(const std::filesystem::path& path) {
  auto& all = registry();
  all.erase(std::remove(all.begin(), all.end(), path.string()), all.end());
}

std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  static std::atomic<int> counter{0};
  std::string name = "." + target.filename().string() + ".partial-" + std::to_string(getpid()) + "-" +
                     std::to_string(++counter) + target.extension().string();
  return target.parent_path() / name;
}

}  // namespace

OutputFile::~OutputFile() {
  if (!temporary_) return;
  std::lock_guard lock(registry_mutex);
  ::unlink(writing_.c_str());
  unregister(writing_);
}

bool OutputFile::create(const std::filesystem::path& target, std::string& error) {
  target_ = target;
  std::error_code ec;
  auto status = std::filesystem::status(target, ec);
  if (std::filesystem::is_directory(status)) {
    error = "cannot write " + target.string() + ": it is a directory";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    writing_ = final_ = target;
    return true;
  }
  final_ = std::filesystem::weakly_canonical(target, ec);
  if (ec) final_ = target;
  std::lock_guard lock(registry_mutex);
  writing_ = temporary_beside(final_);
  int fd = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot create " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  registry().push_back(writing_.string());
  temporary_ = true;
  return true;
}

bool OutputFile::commit(std::string& error) {
  if (!temporary_) return true;
  std::lock_guard lock(registry_mutex);
  if (std::rename(writing_.c_str(), final_.c_str()) != 0) {
    error = "cannot write " + target_.string() + ": " + std::strerror(errno);
    return false;
  }
  unregister(writing_);
  temporary_ = false;
  return true;
}

OutputFile* OutputFiles::add(const std::filesystem::path& target, std::string& error) {
  auto file = std::make_unique<OutputFile>();
  if (!file->create(target, error)) return nullptr;
  files_.push_back(std::move(file));
  return files_.back().get();
}

bool OutputFiles::commit_all(std::string& error) {
  for (auto& file : files_) {
    if (!file->commit(error)) return false;
  }
  return true;
}

void remove_output_temporaries() {
  std::lock_guard lock(registry_mutex);
  for (const auto& path : registry()) ::unlink(path.c_str());
  registry().clear();
}

}  // namespace demo3
