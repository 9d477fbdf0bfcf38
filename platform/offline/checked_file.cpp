// The capture's checked writes: the first failure of a write, seek, flush or close is kept with its
// errno, so that the file can be named with the reason once it is closed.
#include "platform/offline/checked_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace demo3 {

CheckedFile::~CheckedFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool CheckedFile::open(const std::string& path, std::string& error) {
  errno_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ != nullptr) return true;
  failed();
  error = std::strerror(errno_);
  return false;
}

bool CheckedFile::seekable() const { return file_ != nullptr && ::lseek(fileno(file_), 0, SEEK_CUR) >= 0; }

void CheckedFile::write(const void* data, std::size_t size) {
  if (file_ == nullptr || errno_ != 0) return;
  if (std::fwrite(data, 1, size, file_) != size) failed();
}

void CheckedFile::seek(long offset) {
  if (file_ == nullptr || errno_ != 0) return;
  if (std::fseek(file_, offset, SEEK_SET) != 0) failed();
}

bool CheckedFile::close(std::string& error) {
  if (file_ != nullptr) {
    if ((std::fflush(file_) != 0 || std::ferror(file_) != 0) && errno_ == 0) failed();
    if (std::fclose(file_) != 0 && errno_ == 0) failed();
    file_ = nullptr;
  }
  if (errno_ == 0) return true;
  error = std::strerror(errno_);
  return false;
}

void CheckedFile::failed() {
  // Some failures (a short write) leave errno at 0; say something all the same.
  errno_ = errno != 0 ? errno : EIO;
}

}  // namespace demo3
