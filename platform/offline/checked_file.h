// A file written through stdio that remembers its first failure, so that a full disk or a closed
// device is reported when the file is closed instead of leaving it cut short without a word.
#pragma once

#include <cstdio>
#include <string>

namespace demo3 {

class CheckedFile {
 public:
  CheckedFile() = default;
  CheckedFile(const CheckedFile&) = delete;
  CheckedFile& operator=(const CheckedFile&) = delete;
  ~CheckedFile();

  // Creates or truncates the file; false with the reason when it cannot.
  bool open(const std::string& path, std::string& error);
  bool is_open() const { return file_ != nullptr; }
  // False for a pipe, FIFO or terminal.
  bool seekable() const;
  void write(const void* data, std::size_t size);
  void seek(long offset);
  // Flushes and closes; false when anything since open failed to reach the file, with the reason of
  // the first failure as the system tells it.
  bool close(std::string& error);

 private:
  void failed();

  std::FILE* file_ = nullptr;
  int errno_ = 0;
};

}  // namespace demo3
