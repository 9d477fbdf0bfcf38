// An output without a device: a timer thread renders the song in real time and discards it, so the
// show keeps in step with the music on a machine without sound or when no sound was chosen.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/realtime/realtime_audio_output.h"

namespace demo3 {

class SilentAudioOutput : public RealtimeAudioOutput {
 public:
  explicit SilentAudioOutput(RetracePacer* pictures = nullptr, TimingRecorder* recorder = nullptr)
      : RealtimeAudioOutput(pictures, recorder) {}
  ~SilentAudioOutput() override { close(); }

  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  void stop() override;
  void close() override { stop(); }

 private:
  void run();

  int sample_rate_ = 48000;
  std::vector<std::int16_t> scratch_;
  std::mutex mutex_;  // held while rendering, so attach waits for a render in progress
  std::condition_variable wake_;
  bool stopping_ = false;
  MusicStream* stream_ = nullptr;
  std::thread thread_;
};

}  // namespace demo3
