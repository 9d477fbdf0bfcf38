// The temporaries are registered process-wide, so that a second termination request can remove them
// from the signal thread while the capture is still writing. An older file is exchanged with its
// replacement rather than renamed over, so that a later output that cannot be put in place lets the
// earlier ones be taken back.
#include "platform/offline/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace demo3 {
namespace {

// As many as the kernel follows in one path.
constexpr int kMostLinks = 40;
// How often a FIFO is tried for a reader: soon enough to start with it, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kReaderPoll{20};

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
  std::string name = ".";
  name += target.filename().string();
  name += ".partial-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  name += target.extension().string();
  return target.parent_path() / name;
}

// 0, or why the two names could not swap their files; EINVAL where the file system cannot swap.
int exchange(const std::filesystem::path& a, const std::filesystem::path& b) {
#ifdef RENAME_EXCHANGE
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
#else
  (void)a;
  (void)b;
  return EINVAL;
#endif
}

bool cannot_exchange(int code) { return code == EINVAL || code == ENOSYS || code == EOPNOTSUPP; }

}  // namespace

bool resolve_output(const std::filesystem::path& target, std::filesystem::path& resolved,
                    std::string& error) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(target, ec);
  for (int links = 0; !ec; ++links) {
    std::filesystem::path directory = std::filesystem::weakly_canonical(path.parent_path(), ec);
    if (ec) break;
    path = directory / path.filename();
    std::error_code unseen;  // an entry that cannot be looked at is left for the open to report
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, unseen))) {
      resolved = path;
      return true;
    }
    if (links == kMostLinks) {
      ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      break;
    }
    std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    path = next.is_absolute() ? next : directory / next;
  }
  error = "cannot write " + target.string() + ": " + ec.message();
  return false;
}

OutputFile::~OutputFile() {
  if (held_ >= 0) ::close(held_);
  if (!temporary_) return;
  std::lock_guard lock(registry_mutex);
  ::unlink(writing_.c_str());
  unregister(writing_);
}

bool OutputFile::create(const std::filesystem::path& target, const std::atomic<bool>* stop,
                        std::string& error) {
  target_ = target;
  std::error_code ec;
  auto status = std::filesystem::status(target, ec);
  if (std::filesystem::is_directory(status)) {
    error = "cannot write " + target.string() + ": it is a directory";
    return false;
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    writing_ = final_ = target;
    // Without blocking, so that a FIFO with no reader yet is waited on here, where a stop is seen.
    int fd = -1;
    while ((fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           std::filesystem::is_fifo(status)) {
      if (stop != nullptr && stop->load()) {
        error = "cannot write " + target.string() + ": no reader opened it before the capture was stopped";
        return false;
      }
      std::this_thread::sleep_for(kReaderPoll);
    }
    if (fd < 0) {
      error = "cannot write " + target.string() + ": " + std::strerror(errno);
      return false;
    }
    seekable_ = ::lseek(fd, 0, SEEK_CUR) >= 0;
    held_ = fd;
    return true;
  }
  if (!resolve_output(target, final_, error)) return false;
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

bool OutputFile::put_in_place(std::string& error) {
  if (!temporary_) return true;
  struct stat old {};
  bool replacing = ::lstat(final_.c_str(), &old) == 0;
  // A directory made there since the start would be exchanged, where a rename refuses it.
  int code = !replacing ? EINVAL : S_ISDIR(old.st_mode) ? EISDIR : exchange(writing_, final_);
  if (code == 0) {
    placed_ = exchanged_ = reversible_ = true;
    return true;
  }
  if (cannot_exchange(code)) {
    code = std::rename(writing_.c_str(), final_.c_str()) == 0 ? 0 : errno;
    // Renamed over an older file, the replacement cannot be taken back.
    placed_ = code == 0;
    reversible_ = !replacing;
  }
  if (code != 0) error = "cannot write " + target_.string() + ": " + std::strerror(code);
  return code == 0;
}

bool OutputFile::undo() {
  if (!placed_ || !reversible_) return !placed_;
  bool back =
      exchanged_ ? exchange(writing_, final_) == 0 : std::rename(final_.c_str(), writing_.c_str()) == 0;
  if (back) placed_ = exchanged_ = false;
  return back;
}

void OutputFile::drop_old() {
  if (!temporary_) return;
  if (exchanged_) ::unlink(writing_.c_str());
  unregister(writing_);
  temporary_ = false;
}

OutputFile* OutputFiles::add(const std::filesystem::path& target, std::string& error) {
  auto file = std::make_unique<OutputFile>();
  if (!file->create(target, stop_, error)) return nullptr;
  files_.push_back(std::move(file));
  return files_.back().get();
}

bool OutputFiles::includes_standard_output() const {
  struct stat out {};
  // A terminal or /dev/null keeps nothing that the console lines could spoil.
  if (::fstat(STDOUT_FILENO, &out) != 0 || S_ISCHR(out.st_mode)) return false;
  return std::any_of(files_.begin(), files_.end(), [&](const auto& file) {
    struct stat info {};
    return ::stat(file->target().c_str(), &info) == 0 && info.st_dev == out.st_dev &&
           info.st_ino == out.st_ino;
  });
}

bool OutputFiles::commit_all(std::string& error) {
  // Held throughout, so that a second termination request removes the temporaries only before or after.
  std::lock_guard lock(registry_mutex);
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i]->put_in_place(error)) continue;
    std::string replaced;
    for (std::size_t j = i; j-- > 0;) {
      if (files_[j]->undo()) continue;
      files_[j]->drop_old();
      replaced += (replaced.empty() ? "" : ", ") + files_[j]->target().string();
    }
    if (!replaced.empty()) error += "; already replaced: " + replaced;
    return false;
  }
  for (auto& file : files_) file->drop_old();
  return true;
}

void remove_output_temporaries() {
  std::lock_guard lock(registry_mutex);
  for (const auto& path : registry()) ::unlink(path.c_str());
  registry().clear();
}

}  // namespace demo3
