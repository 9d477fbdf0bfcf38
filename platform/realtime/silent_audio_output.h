// An output without a device: a timer thread renders the song in real time and discards it, so the
// show keeps in step with the music on a machine without sound or when no sound was chosen.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/common/audio_output.h"
#include "platform/realtime/playhead_clock.h"
#include "platform/realtime/timing_recorder.h"

namespace demo3 {

class SilentAudioOutput : public AudioOutput {
 public:
  // With the pacer of the pictures, the frame heard is told for when the next frame will be on screen
  // (see poll_answer_time), and frame_now is called on the pacer's thread. A recorder, when given,
  // hears of every buffer rendered.
  explicit SilentAudioOutput(RetracePacer* pictures = nullptr, TimingRecorder* recorder = nullptr)
      : pictures_(pictures), recorder_(recorder) {}
  SilentAudioOutput(const SilentAudioOutput&) = delete;
  SilentAudioOutput& operator=(const SilentAudioOutput&) = delete;
  ~SilentAudioOutput() override { close(); }

  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  std::int64_t frame_now() override;
  PlayheadClock& playhead() { return playhead_; }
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
  PlayheadClock playhead_;
  RetracePacer* pictures_;
  TimingRecorder* recorder_;
};

}  // namespace demo3
