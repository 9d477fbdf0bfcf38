// Sound through the page's Web Audio context: a script processor node pulls the song from the
// attached stream, and the playhead follows the audio clock less the latency the browser reports.
#pragma once

#include <vector>

#include "platform/common/audio_output.h"
#include "platform/realtime/playhead_clock.h"

namespace demo3 {

class WebAudioOutput : public AudioOutput {
 public:
  // With the pacer of the pictures, the frame heard is told for when the next frame will be on screen
  // (see poll_answer_time).
  explicit WebAudioOutput(RetracePacer* pictures = nullptr) : pictures_(pictures) {}
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;
  ~WebAudioOutput() override { close(); }

  // Takes the audio context's own rate when it differs from the one asked for.
  bool open(PlayerSettings& settings, std::string& error) override;
  bool start(std::string& error) override;
  void attach(MusicStream* stream) override;
  std::int64_t frame_now() override;
  void stop() override;
  void close() override;

  // Called by the page for each buffer it hands to the audio context; answers the interleaved samples.
  const std::int16_t* fill(int frames, double play_time, double latency);

 private:
  RetracePacer* pictures_;
  int sample_rate_ = 48000;
  int channels_ = 2;
  bool opened_ = false;
  MusicStream* stream_ = nullptr;
  std::vector<std::int16_t> buffer_;
  PlayheadClock playhead_;
};

}  // namespace demo3
