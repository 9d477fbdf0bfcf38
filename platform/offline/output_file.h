// A capture output written under a temporary name beside its target and put in its place only when
// complete, so that a failed or cut-short capture never leaves a partial file under the name asked for.
#pragma once

#include <atomic>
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
  // Removes the temporary unless it was committed; never the target.
  ~OutputFile();

  // Creates an empty temporary beside the file the target names (its symbolic links followed), keeping
  // the target's extension so that a writer which goes by it still can. A device, pipe or FIFO is
  // written in place, as it cannot be replaced; a FIFO is waited on until a reader opens it or `stop`
  // is set. False with a reason that names the target.
  bool create(const std::filesystem::path& target, const std::atomic<bool>* stop, std::string& error);
  // Where the writer writes.
  const std::filesystem::path& path() const { return writing_; }
  const std::filesystem::path& target() const { return target_; }
  // False for a pipe, FIFO or terminal written in place: a writer cannot go back to fill in a header.
  bool seekable() const { return seekable_; }

 private:
  friend class OutputFiles;
  // The finished temporary under the target's name, the old file (if any) kept under the temporary's
  // name while `undo` can still put it back.
  bool put_in_place(std::string& error);
  // Back to the state before put_in_place; false when the old file could not be put back.
  bool undo();
  // Removes the old file that put_in_place set aside.
  void drop_old();

  std::filesystem::path target_;
  std::filesystem::path writing_;
  std::filesystem::path final_;  // the file the target names, its symbolic links followed
  bool temporary_ = false;  // writing_ is a temporary of ours
  bool seekable_ = true;
  bool placed_ = false;  // final_ holds the new file
  bool exchanged_ = false;  // and writing_ the older one
  bool reversible_ = false;  // exchanged, or nothing was there before
  int held_ = -1;  // keeps a FIFO's reader from seeing its end before the writer opens it
};

// The outputs of one capture, put in place together once all are complete.
class OutputFiles {
 public:
  // A set stop request ends the wait for a FIFO's reader.
  void stop_waiting_on(const std::atomic<bool>* stop) { stop_ = stop; }
  // A new output for the target; nullptr with a reason.
  OutputFile* add(const std::filesystem::path& target, std::string& error);
  // Whether any output is the file standard output is.
  bool includes_standard_output() const;
  // Puts every output in its place, or none of them: when one cannot be, those already placed are
  // taken back and the older files are left as they were. False with the reason, which also names any
  // file that could not be taken back.
  bool commit_all(std::string& error);

 private:
  std::vector<std::unique_ptr<OutputFile>> files_;
  const std::atomic<bool>* stop_ = nullptr;
};

// Where an output named `target` ends up: its symbolic links followed, one that points nowhere yet
// included, in the canonical form of its directory. False with a reason that names the target.
bool resolve_output(const std::filesystem::path& target, std::filesystem::path& resolved, std::string& error);

// Removes every temporary not yet committed. Safe from another thread, for a signal that ends the
// program at once.
void remove_output_temporaries();

}  // namespace demo3
