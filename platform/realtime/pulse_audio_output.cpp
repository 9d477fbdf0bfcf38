// One thread mixes a buffer and writes it, which blocks until the server wants the next; after each
// write the server's latency says when the buffer will be heard. Two buffers are queued, and the
// server asks for a whole one at a time, so the thread wakes once a buffer.
#include "platform/realtime/pulse_audio_output.h"

#include <pulse/error.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/common/music_stream.h"

namespace demo3 {
namespace {

// 4096 frames, 85 ms at 48 kHz: the thread sleeps that long between buffers.
std::size_t buffer_frames(int sample_rate) { return sample_rate > 32000 ? 4096 : 2048; }

pa_simple* connect(const PlayerSettings& settings, std::size_t frames, int& code) {
  pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(settings.sample_rate),
                      static_cast<std::uint8_t>(settings.channels)};
  auto bytes = static_cast<std::uint32_t>(frames * static_cast<std::size_t>(settings.channels) * sizeof(std::int16_t));
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = 2 * bytes;
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = bytes;
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return pa_simple_new(nullptr, "demo3", PA_STREAM_PLAYBACK, nullptr, "music", &spec, nullptr, &attr, &code);
}

}  // namespace

bool pulse_output_wanted() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver == nullptr || std::string_view(driver).empty() || std::string_view(driver) == "pulseaudio";
}

bool pulse_output_opens() {
  PlayerSettings settings;
  int code = 0;
  pa_simple* server = connect(settings, buffer_frames(settings.sample_rate), code);
  if (server == nullptr) return false;
  pa_simple_free(server);
  return true;
}

bool PulseAudioOutput::open(PlayerSettings& settings, std::string& error) {
  close();
  sample_rate_ = settings.sample_rate;
  channels_ = settings.channels;
  buffer_frames_ = buffer_frames(sample_rate_);
  int code = 0;
  server_ = connect(settings, buffer_frames_, code);
  if (server_ == nullptr) {
    error = std::string("the sound server could not take the music: ") + pa_strerror(code);
    return false;
  }
  buffer_.assign(buffer_frames_ * static_cast<std::size_t>(channels_), 0);
  // Each hand-over stamps the time its first frame is heard, so no latency is added on top.
  playhead_.configure(sample_rate_, 0);
  if (recorder_ != nullptr) {
    recorder_->note("audio-output pulse buffer " + std::to_string(buffer_frames_) + " rate " +
                    std::to_string(sample_rate_) + " server-latency");
  }
  return true;
}

bool PulseAudioOutput::start(std::string& error) {
  if (server_ == nullptr) {
    error = "the audio output is not open";
    return false;
  }
  stop();
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void PulseAudioOutput::attach(MusicStream* stream) {
  std::lock_guard lock(mutex_);
  stream_ = stream;
  ++attaches_;
  playhead_.restart();
}

std::int64_t PulseAudioOutput::frame_now() { return playhead_.frame_at(poll_answer_time(pictures_)); }

void PulseAudioOutput::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // A write in progress returns once the server has taken the buffer, within a buffer's time.
  if (thread_.joinable()) thread_.join();
}

void PulseAudioOutput::close() {
  stop();
  if (server_ != nullptr) {
    pa_simple_free(server_);
    server_ = nullptr;
  }
}

void PulseAudioOutput::run() {
  const auto period = std::chrono::nanoseconds(static_cast<std::int64_t>(buffer_frames_) * 1'000'000'000 / sample_rate_);
  bool served = true;
  auto due = std::chrono::steady_clock::now();
  for (;;) {
    std::uint64_t rendered_for = 0;
    bool song = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      auto handed = std::chrono::steady_clock::now();
      rendered_for = attaches_;
      song = stream_ != nullptr;
      if (song) {
        stream_->render(buffer_.data(), buffer_frames_);
      } else {
        std::fill(buffer_.begin(), buffer_.end(), 0);
      }
      if (recorder_ != nullptr) {
        recorder_->audio_delivered({handed, static_cast<std::int64_t>(buffer_frames_), sample_rate_, channels_,
                                    buffer_.data(), stream_});
      }
    }
    std::optional<SteadyTime> heard;
    if (served) {
      heard = hand_over();
      served = heard.has_value();
      due = std::chrono::steady_clock::now();
    }
    if (!served) {
      // The server went away: the song goes on in silence at its own pace, so the show does too.
      due += period;
      std::this_thread::sleep_until(due);
      heard = due;
    }
    // The write may have waited through an attach: then this buffer is silence or the old song's, and
    // the new song's frames begin with the next.
    std::lock_guard lock(mutex_);
    if (song && rendered_for == attaches_) playhead_.delivered(static_cast<std::int64_t>(buffer_frames_), *heard);
  }
}

std::optional<SteadyTime> PulseAudioOutput::hand_over() {
  int code = 0;
  if (pa_simple_write(server_, buffer_.data(), buffer_.size() * sizeof(std::int16_t), &code) < 0) return std::nullopt;
  pa_usec_t latency = pa_simple_get_latency(server_, &code);
  if (latency == static_cast<pa_usec_t>(-1)) return std::nullopt;
  // A frame written now would be heard after the latency, so the buffer's first frame is heard one
  // buffer before that.
  return std::chrono::steady_clock::now() + std::chrono::microseconds(latency) -
         std::chrono::nanoseconds(static_cast<std::int64_t>(buffer_frames_) * 1'000'000'000 / sample_rate_);
}

}  // namespace demo3
