// Drawing the capture's progress line with a carriage return and an erase to the end of the line.
#include "platform/offline/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demo3 {
namespace {

// Often enough to look alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kRedrawEvery{200};
constexpr const char* kEraseLine = "\r\x1b[K";

std::string minutes_and_seconds(double seconds) {
  auto whole = static_cast<long>(std::lround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string progress_text(int position, int row, long long frames, double speed, double seconds_left) {
  char text[128];
  std::snprintf(text, sizeof text, "position %d row %d  frames %lld  %.1fx real time", position, row, frames,
                speed);
  std::string line = text;
  if (seconds_left >= 0) line += "  " + minutes_and_seconds(seconds_left) + " left";
  return line;
}

ProgressLine::ProgressLine(int fd, std::int64_t expected_ns, long long last_frame)
    : fd_(fd),
      active_(isatty(fd) == 1),
      expected_ns_(expected_ns),
      last_frame_(last_frame),
      start_(std::chrono::steady_clock::now()),
      next_draw_(start_ + kRedrawEvery) {}

double ProgressLine::wall_seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// From the virtual time still to go at the speed so far, or from the frames still to go, whichever
// ends sooner; negative when neither is known.
double ProgressLine::seconds_left(std::int64_t virtual_ns, long long frames) const {
  double left = -1;
  double wall = wall_seconds();
  if (expected_ns_ > virtual_ns && virtual_ns > 0)
    left = wall * static_cast<double>(expected_ns_ - virtual_ns) / virtual_ns;
  if (last_frame_ >= frames && frames > 0) {
    double by_frames = wall * static_cast<double>(last_frame_ - frames) / frames;
    left = left < 0 ? by_frames : std::min(left, by_frames);
  }
  return left;
}

void ProgressLine::update(std::int64_t virtual_ns, int position, int row, long long frames) {
  if (!active_) return;
  auto now = std::chrono::steady_clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + kRedrawEvery;
  draw(progress_text(position, row, frames, static_cast<double>(virtual_ns) / 1e9 / wall_seconds(),
                     seconds_left(virtual_ns, frames)));
}

void ProgressLine::clear() {
  if (!drawn_) return;
  draw("");
  drawn_ = false;
}

void ProgressLine::finish(std::int64_t virtual_ns, long long frames) {
  if (!active_) return;
  char text[128];
  std::snprintf(text, sizeof text, "%.1f s of show, %lld frames, at %.1fx real time\n",
                static_cast<double>(virtual_ns) / 1e9, frames,
                static_cast<double>(virtual_ns) / 1e9 / wall_seconds());
  draw(text);
  drawn_ = false;
}

void ProgressLine::draw(const std::string& text) {
  std::string line = kEraseLine + text;
  // A terminal that cannot take the line only loses the progress; the capture goes on.
  if (write(fd_, line.data(), line.size()) < 0) active_ = false;
  drawn_ = true;
}

}  // namespace demo3
