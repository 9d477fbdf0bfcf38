// Rendering in large buffers, each at its due time, counted on a fixed schedule
// from the start so that the pace does not drift.
#include "platform/realtime/silent_audio_output.h"

#include <chrono>

#include "platform/common/music_stream.h"

namespace demo3 {
namespace {

// Nobody hears these buffers, so they can be as large as keeps the timer thread mostly asleep.
constexpr std::int64_t kBufferFrames = 4096;
// A buffer counts as heard this long after it is rendered, so that a poll can look ahead to when its
// frame will be on screen (up to a tick and a half, 21 ms) within what is rendered.
constexpr std::int64_t kLeadFrames = kBufferFrames;

}  // namespace

bool SilentAudioOutput::open(PlayerSettings& settings, std::string&) {
  stop();
  sample_rate_ = settings.sample_rate;
  scratch_.assign(static_cast<std::size_t>(kBufferFrames * settings.channels), 0);
  playhead_.configure(sample_rate_, kLeadFrames);
  if (recorder_ != nullptr) {
    recorder_->note("audio-output silent latency " + std::to_string(kLeadFrames) + " rate " +
                    std::to_string(sample_rate_));
  }
  return true;
}

bool SilentAudioOutput::start(std::string&) {
  stop();
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void SilentAudioOutput::attach(MusicStream* stream) {
  std::lock_guard lock(mutex_);
  stream_ = stream;
  playhead_.restart();
}

void SilentAudioOutput::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SilentAudioOutput::run() {
  const auto begin = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  for (std::int64_t buffers = 0;; ++buffers) {
    auto due = begin + std::chrono::nanoseconds(buffers * kBufferFrames * 1'000'000'000 / sample_rate_);
    if (wake_.wait_until(lock, due, [this] { return stopping_; })) return;
    // Rendered before it counts as heard, so that the play status never runs ahead of the song.
    if (stream_ != nullptr) stream_->render(scratch_.data(), static_cast<std::size_t>(kBufferFrames));
    playhead_.delivered(kBufferFrames, due);
    if (recorder_ != nullptr) {
      auto channels = static_cast<int>(scratch_.size() / kBufferFrames);
      recorder_->audio_delivered({due, kBufferFrames, sample_rate_, channels, scratch_.data(), stream_});
    }
  }
}

}  // namespace demo3
