// A capture output written under a temporary name beside its target and renamed over it only when
// complete, so that a failed or cut-short capture never leaves a partial file under the name asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace demo3 {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary unless it was committed.
  ~OutputFile();

  // Creates an empty temporary in the target's directory (after following symbolic links), keeping the
  // target's extension so that a writer which goes by it still can. A device or pipe is written in place:
  // it cannot be replaced. False with a reason that names the target.
  bool create(const std::filesystem::path& target, std::string& error);
  // Where the writer writes.
  const std::filesystem::path& path() const { return writing_; }
  const std::filesystem::path& target() const { return target_; }
  // Renames the finished temporary over the target.
  bool commit(std::string& error);

 private:
  std::filesystem::path target_;
  std::filesystem::path writing_;
  std::filesystem::path final_;  // the target with its symbolic links followed
  bool temporary_ = false;
};

// The outputs of one capture, put in place together once all are complete.
class OutputFiles {
 public:
  // A new output for the target; nullptr with a reason.
  OutputFile* add(const std::filesystem::path& target, std::string& error);
  // Renames every output into place; false with the first failure.
  bool commit_all(std::string& error);

 private:
  std::vector<std::unique_ptr<OutputFile>> files_;
};

// Removes every temporary not yet committed. Safe from another thread, for a signal that ends the
// program at once.
void remove_output_temporaries();

}  // namespace demo3
