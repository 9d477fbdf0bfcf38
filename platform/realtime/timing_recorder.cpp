// Events are appended under one lock from the main and the audio thread; the vector is reserved for
// a whole show up front, so the audio callback does not wait on a reallocation.
#include "platform/realtime/timing_recorder.h"

#include <algorithm>
#include <fstream>

#include "platform/common/music_stream.h"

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
  add({Kind::present, nanoseconds(begin), nanoseconds(end), 0, 0});
}

void TimingRecorder::audio_delivered(const HandedAudio& buffer) {
  if (buffer.stream == nullptr) {
    add({Kind::audio, nanoseconds(buffer.when), buffer.frames, buffer.sample_rate, -1});
    return;
  }
  // Only this thread renders, so the buffer just rendered ends the stream.
  std::int64_t end = buffer.stream->rendered_frames();
  std::int64_t first_frame = end - buffer.frames;
  add({Kind::audio, nanoseconds(buffer.when), buffer.frames, buffer.sample_rate, first_frame});
  // The stream stamps its status every kStepFrames frames, so a step is as fine as a position can be
  // told from it.
  for (std::int64_t frame = first_frame; frame < end; frame += MusicStream::kStepFrames) {
    PlayStatus status = buffer.stream->status_at(frame);
    if (!song_started_ || status.position != song_status_.position || status.row != song_status_.row) {
      song_started_ = true;
      song_status_ = status;
      add({Kind::song, 0, frame, status.position, status.row});
    }
  }
  if (sound_found_) return;
  const std::int16_t* samples_end = buffer.samples + buffer.frames * buffer.channels;
  const std::int16_t* loud = std::find_if(buffer.samples, samples_end, [](std::int16_t s) { return s != 0; });
  if (loud == samples_end) return;
  sound_found_ = true;
  add({Kind::first_sound, 0, first_frame + (loud - buffer.samples) / buffer.channels, 0, 0});
}

void TimingRecorder::status_polled(SteadyTime when, const PlayStatus& status) {
  std::lock_guard lock(mutex_);
  if (any_status_ && status.position == last_status_.position && status.row == last_status_.row) return;
  last_status_ = status;
  any_status_ = true;
  events_.push_back({Kind::status, nanoseconds(when), status.position, status.row, 0});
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
        out << "audio " << event.time << ' ' << event.a << ' ' << event.b << ' ' << event.c << '\n';
        break;
      case Kind::status:
        out << "status " << event.time << ' ' << event.a << ' ' << event.b << '\n';
        break;
      case Kind::song:
        out << "song " << event.a << ' ' << event.b << ' ' << event.c << '\n';
        break;
      case Kind::first_sound:
        out << "first-sound " << event.a << '\n';
        break;
    }
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace demo3
