// One thread runs the connection's loop and mixes a buffer whenever the server asks for one. Two
// buffers are queued and the server asks for a whole one at a time, so the thread wakes a few times
// a buffer (the request, the server's timing reply); after each write the server's latency says when
// the buffer will be heard.
#include "platform/realtime/pulse_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/common/music_stream.h"

namespace demo3 {
namespace {

constexpr const char* kProgramName = "demo3";
constexpr const char* kIconName = "demo3";  // the desktop icon, by its theme name
constexpr const char* kStreamName = "music";
// A show to watch and hear, as a game is: servers that duck or cork music for a call treat it so.
constexpr const char* kStreamRole = "game";

// 4096 frames, 85 ms at 48 kHz: the thread sleeps about that long between buffers.
std::size_t buffer_frames(int sample_rate) { return sample_rate > 32000 ? 4096 : 2048; }

// Runs the loop until the context (and the stream, when given) is ready; false when either failed.
bool wait_ready(pa_mainloop* loop, pa_context* context, pa_stream* playback) {
  for (;;) {
    pa_context_state_t state = pa_context_get_state(context);
    if (!PA_CONTEXT_IS_GOOD(state)) return false;
    if (state == PA_CONTEXT_READY) {
      if (playback == nullptr) return true;
      pa_stream_state_t stream_state = pa_stream_get_state(playback);
      if (!PA_STREAM_IS_GOOD(stream_state)) return false;
      if (stream_state == PA_STREAM_READY) return true;
    }
    if (pa_mainloop_iterate(loop, 1, nullptr) < 0) return false;
  }
}

}  // namespace

bool pulse_output_wanted() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  return driver == nullptr || std::string_view(driver).empty() || std::string_view(driver) == "pulseaudio";
}

bool pulse_output_opens() {
  PulseAudioOutput output;
  PlayerSettings settings;
  std::string error;
  return output.open(settings, error);
}

void describe_sound_stream_to_servers() {
  SDL_SetHint(SDL_HINT_APP_NAME, kProgramName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kStreamName);
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, kStreamRole);
  // SDL 2.26's sound server driver passes neither the icon nor the role, but libpulse adds the
  // PULSE_PROP_ properties of the environment to each connection, and the server to its streams. One
  // the user set wins.
  setenv("PULSE_PROP_application.icon_name", kIconName, 0);
  setenv("PULSE_PROP_media.role", kStreamRole, 0);
}

bool PulseAudioOutput::open(PlayerSettings& settings, std::string& error) {
  close();
  sample_rate_ = settings.sample_rate;
  buffer_frames_ = buffer_frames(sample_rate_);
  buffer_.assign(buffer_frames_ * static_cast<std::size_t>(settings.channels), 0);
  auto refused = [&] {
    error = "the sound server could not take the music: ";
    error += context_ != nullptr ? pa_strerror(pa_context_errno(context_)) : "no connection could be made";
    disconnect();
    return false;
  };
  loop_ = pa_mainloop_new();
  pa_proplist* program = pa_proplist_new();
  pa_proplist_sets(program, PA_PROP_APPLICATION_NAME, kProgramName);
  pa_proplist_sets(program, PA_PROP_APPLICATION_ICON_NAME, kIconName);
  context_ = loop_ != nullptr
                 ? pa_context_new_with_proplist(pa_mainloop_get_api(loop_), kProgramName, program)
                 : nullptr;
  pa_proplist_free(program);
  if (context_ == nullptr || pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0 ||
      !wait_ready(loop_, context_, nullptr)) {
    return refused();
  }
  pa_sample_spec format{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sample_rate_),
                        static_cast<std::uint8_t>(settings.channels)};
  pa_proplist* stream = pa_proplist_new();
  pa_proplist_sets(stream, PA_PROP_MEDIA_ROLE, kStreamRole);
  playback_ = pa_stream_new_with_proplist(context_, kStreamName, &format, nullptr, stream);
  pa_proplist_free(stream);
  if (playback_ == nullptr) return refused();
  pa_stream_set_write_callback(playback_, &PulseAudioOutput::on_request, this);
  auto bytes = static_cast<std::uint32_t>(buffer_.size() * sizeof(std::int16_t));
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = 2 * bytes;
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = bytes;
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_playback(playback_, nullptr, &attributes, flags, nullptr, nullptr) < 0 ||
      !wait_ready(loop_, context_, playback_)) {
    return refused();
  }
  // Each hand-over stamps the time its first frame is heard, so no latency is added on top.
  playhead_.configure(sample_rate_, 0);
  last_heard_.reset();
  if (recorder_ != nullptr) {
    recorder_->note("audio-output pulse buffer " + std::to_string(buffer_frames_) + " rate " +
                    std::to_string(sample_rate_) + " server-latency");
  }
  return true;
}

bool PulseAudioOutput::start(std::string& error) {
  if (playback_ == nullptr) {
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
  song_ = stream;
  ++attaches_;
  playhead_.restart();
}

void PulseAudioOutput::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  pa_mainloop_wakeup(loop_);
  thread_.join();
  running_ = false;
}

void PulseAudioOutput::close() {
  stop();
  disconnect();
}

void PulseAudioOutput::disconnect() {
  if (playback_ != nullptr) {
    pa_stream_disconnect(playback_);
    pa_stream_unref(playback_);
    playback_ = nullptr;
  }
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  if (loop_ != nullptr) {
    pa_mainloop_free(loop_);
    loop_ = nullptr;
  }
}

void PulseAudioOutput::on_request(pa_stream*, std::size_t, void* self) {
  auto& output = *static_cast<PulseAudioOutput*>(self);
  // Requests that come while the output is being opened wait for the audio thread.
  if (output.running_) output.fill();
}

void PulseAudioOutput::run() {
  running_ = true;
  bool served = fill();
  while (served && !stopping_) {
    served = pa_mainloop_iterate(loop_, 1, nullptr) >= 0 &&
             PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) &&
             PA_STREAM_IS_GOOD(pa_stream_get_state(playback_));
  }
  // The server went away: the song goes on in silence at its own pace, so the show does too.
  auto due = std::chrono::steady_clock::now();
  while (!stopping_) {
    std::uint64_t attach_count = 0;
    bool of_song = render(attach_count);
    due += buffer_duration();
    std::this_thread::sleep_until(due);
    deliver(of_song, attach_count, due);
  }
}

bool PulseAudioOutput::fill() {
  const std::size_t bytes = buffer_.size() * sizeof(std::int16_t);
  for (;;) {
    std::size_t room = pa_stream_writable_size(playback_);
    if (room == static_cast<std::size_t>(-1)) return false;
    if (room < bytes) return true;
    std::uint64_t attach_count = 0;
    bool of_song = render(attach_count);
    if (pa_stream_write(playback_, buffer_.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    deliver(of_song, attach_count, heard_after_write());
    // A fresh reading for the next buffer's latency; the reply is the thread's other wake.
    if (pa_operation* update = pa_stream_update_timing_info(playback_, nullptr, nullptr))
      pa_operation_unref(update);
  }
}

bool PulseAudioOutput::render(std::uint64_t& attach_count) {
  std::lock_guard lock(mutex_);
  auto handed = std::chrono::steady_clock::now();
  attach_count = attaches_;
  if (song_ != nullptr) {
    song_->render(buffer_.data(), buffer_frames_);
  } else {
    std::fill(buffer_.begin(), buffer_.end(), 0);
  }
  if (recorder_ != nullptr) {
    auto channels = static_cast<int>(buffer_.size() / buffer_frames_);
    recorder_->audio_delivered(
        {handed, static_cast<std::int64_t>(buffer_frames_), sample_rate_, channels, buffer_.data(), song_});
  }
  return song_ != nullptr;
}

SteadyTime PulseAudioOutput::heard_after_write() {
  auto now = std::chrono::steady_clock::now();
  pa_usec_t latency = 0;
  int negative = 0;
  if (pa_stream_get_latency(playback_, &latency, &negative) == 0 && negative == 0) {
    // A frame written now would be heard after the latency, so the buffer's first frame is heard one
    // buffer before that.
    last_heard_ = now + std::chrono::microseconds(latency) - buffer_duration();
  } else {
    // No reading yet (the first buffers): right after the one before, or at once into an empty queue.
    last_heard_ = last_heard_ ? *last_heard_ + buffer_duration() : now;
  }
  return *last_heard_;
}

void PulseAudioOutput::deliver(bool of_song, std::uint64_t attach_count, SteadyTime heard) {
  // A buffer rendered before the latest attach is silence or the old song's: the new song's frames
  // begin with the next.
  std::lock_guard lock(mutex_);
  if (of_song && attach_count == attaches_)
    playhead_.delivered(static_cast<std::int64_t>(buffer_frames_), heard);
}

}  // namespace demo3
