// Sound through an SDL audio output: the callback thread pulls the song from the attached stream.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/realtime/realtime_audio_output.h"

namespace demo3 {

// The names of the system's audio outputs; nothing when SDL audio cannot start at all.
std::optional<std::vector<std::string>> audio_output_names();
// Whether the default output opens at the default settings (it is closed again at once).
bool default_audio_output_opens();

class SdlAudioOutput : public RealtimeAudioOutput {
 public:
  // An empty name stands for the system's default output.
  explicit SdlAudioOutput(std::string device_name = {}, RetracePacer* pictures = nullptr,
                          TimingRecorder* recorder = nullptr)
      : RealtimeAudioOutput(pictures, recorder), device_name_(std::move(device_name)) {}
  ~SdlAudioOutput() override { close(); }

  // Takes the output's own rate when it differs (the player can mix at any rate).
  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  void stop() override;
  void close() override;

 private:
  static void SDLCALL fill(void* self, Uint8* bytes, int length);

  std::string device_name_;
  bool audio_started_ = false;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
  MusicStream* stream_ = nullptr;  // guarded by SDL's device lock
  int sample_rate_ = 48000;
};

}  // namespace demo3
