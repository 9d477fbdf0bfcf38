// Sound straight into a PulseAudio server (PipeWire's stands in for it on most desktops): few, large
// buffers, so the audio thread sleeps most of the time, and the server's own word on when each one
// is heard.
#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/realtime/realtime_audio_output.h"

namespace demo3 {

// Whether the sound output of choice is the server: SDL_AUDIODRIVER unset, empty or "pulseaudio".
bool pulse_output_wanted();
// Whether a server answers and takes a stream at the default settings (it is closed again at once).
bool pulse_output_opens();
// Names the show to sound servers, through our own output and SDL's drivers alike: volume controls
// show the program's name and icon beside its stream, and the server's policies follow its role.
void describe_sound_stream_to_servers();

class PulseAudioOutput : public RealtimeAudioOutput {
 public:
  explicit PulseAudioOutput(RetracePacer* pictures = nullptr, TimingRecorder* recorder = nullptr)
      : RealtimeAudioOutput(pictures, recorder) {}
  ~PulseAudioOutput() override { close(); }

  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  void stop() override;
  void close() override;

 private:
  static void on_request(pa_stream* playback, std::size_t bytes, void* self);
  void run();
  // Writes buffers while the server has room for a whole one; false once the server is gone.
  bool fill();
  // Mixes the next buffer; says whether it is of the song attached now.
  bool render(std::uint64_t& attach_count);
  // When the buffer just written begins to be heard: by the server's latency, else right after the
  // buffer before it.
  SteadyTime heard_after_write();
  void deliver(bool of_song, std::uint64_t attach_count, SteadyTime heard);
  std::chrono::nanoseconds buffer_duration() const {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(buffer_frames_) * 1'000'000'000 / sample_rate_);
  }
  void disconnect();

  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* playback_ = nullptr;
  int sample_rate_ = 48000;
  std::size_t buffer_frames_ = 4096;
  std::vector<std::int16_t> buffer_;
  std::optional<SteadyTime> last_heard_;
  bool running_ = false;  // the audio thread owns the loop and answers the server's requests
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex mutex_;  // held while rendering, so attach waits for a render in progress
  MusicStream* song_ = nullptr;
  // Counts the attaches: a buffer rendered before the latest one is not of the song now counted.
  std::uint64_t attaches_ = 0;
};

}  // namespace demo3
