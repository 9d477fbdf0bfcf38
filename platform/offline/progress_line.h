// The capture's progress on a terminal: one line, redrawn a few times a second, with the order
// position and row, the frames presented, the speed as a multiple of real time and the time left.
// Nothing is drawn when the stream is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace demo3 {

class ProgressLine {
 public:
  // `expected_ns`: the virtual length the show is expected to reach, 0 when unknown; `last_frame`: the
  // present after which the capture stops, or negative.
  ProgressLine(int fd, std::int64_t expected_ns, long long last_frame);
  bool active() const { return active_; }

  void update(std::int64_t virtual_ns, int position, int row, long long frames);
  // Erases the line, so that other output to the same terminal starts on a clean line.
  void clear();
  // Leaves a last line with the whole run's speed.
  void finish(std::int64_t virtual_ns, long long frames);

 private:
  double wall_seconds() const;
  double seconds_left(std::int64_t virtual_ns, long long frames) const;
  void draw(const std::string& text);

  int fd_;
  bool active_;
  std::int64_t expected_ns_;
  long long last_frame_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_draw_;
  bool drawn_ = false;
};

// The line's text, apart for testing: "position 5 row 12  frames 2692  4.1x real time  0:38 left".
std::string progress_text(int position, int row, long long frames, double speed, double seconds_left);

}  // namespace demo3
