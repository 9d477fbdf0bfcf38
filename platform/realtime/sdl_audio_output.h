// Sound through an SDL audio output: the callback thread pulls the song from the attached stream.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/common/audio_output.h"
#include "platform/realtime/playhead_clock.h"
#include "platform/realtime/timing_recorder.h"

namespace demo3 {

// The names of the system's audio outputs; nothing when SDL audio cannot start at all.
std::optional<std::vector<std::string>> audio_output_names();
// Whether the default output opens at the default settings (it is closed again at once).
bool default_audio_output_opens();

class SdlAudioOutput : public AudioOutput {
 public:
  // An empty name stands for the system's default output. With the pacer of the pictures, the frame
  // heard is told for when the next frame will be on screen (see poll_answer_time), and frame_now is
  // called on the pacer's thread. A recorder, when given, hears of every buffer handed to the device.
  explicit SdlAudioOutput(std::string device_name = {}, RetracePacer* pictures = nullptr,
                          TimingRecorder* recorder = nullptr)
      : device_name_(std::move(device_name)), pictures_(pictures), recorder_(recorder) {}
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override { close(); }

  // Takes the output's own rate when it differs (the player can mix at any rate).
  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  std::int64_t frame_now() override;
  PlayheadClock& playhead() { return playhead_; }
  void stop() override;
  void close() override;

 private:
  static void SDLCALL fill(void* self, Uint8* bytes, int length);

  std::string device_name_;
  bool audio_started_ = false;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
  MusicStream* stream_ = nullptr;  // guarded by SDL's device lock
  PlayheadClock playhead_;
  RetracePacer* pictures_;
  TimingRecorder* recorder_;
  int sample_rate_ = 48000;
};

}  // namespace demo3
