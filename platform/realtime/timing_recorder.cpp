// Events are appended under one lock from the main and the audio thread; the vector is reserved for
// a whole show up front, so the audio callback does not wait on a reallocation.
#include "platform/realtime/timing_recorder.h"

#include <fstream>

namespace demo3 {
namespace {

std::int64_t nanoseconds(SteadyTime when) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

}  // namespace

TimingRecorder::TimingRecorder() {
  // About 200 events a second, for half an hour.
  events_.reserve(400'000);
}

void TimingRecorder::add(const Event& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

void TimingRecorder::presented(SteadyTime begin, SteadyTime end) {
  add({Kind::present, nanoseconds(begin), nanoseconds(end), 0});
}

void TimingRecorder::audio_delivered(SteadyTime when, std::int64_t frames, int sample_rate) {
  add({Kind::audio, nanoseconds(when), frames, sample_rate});
}

void TimingRecorder::status_polled(SteadyTime when, const PlayStatus& status) {
  std::lock_guard lock(mutex_);
  if (any_status_ && status.position == last_status_.position && status.row == last_status_.row) return;
  last_status_ = status;
  any_status_ = true;
  events_.push_back({Kind::status, nanoseconds(when), status.position, status.row});
}

void TimingRecorder::note(std::string line) {
  std::lock_guard lock(mutex_);
  notes_.push_back(std::move(line));
}

bool TimingRecorder::write(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  std::ofstream out(path);
  for (const std::string& line : notes_) out << line << '\n';
  for (const Event& event : events_) {
    switch (event.kind) {
      case Kind::present:
        out << "present " << event.time << ' ' << event.a << '\n';
        break;
      case Kind::audio:
        out << "audio " << event.time << ' ' << event.a << ' ' << event.b << '\n';
        break;
      case Kind::status:
        out << "status " << event.time << ' ' << event.a << ' ' << event.b << '\n';
        break;
    }
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace demo3
