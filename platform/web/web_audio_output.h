// Sound through the page's Web Audio context: the page asks for the song a chunk at a time, well ahead,
// and posts it to an audio worklet that plays it on the audio thread; the worklet says when each chunk
// began to play, and the playhead follows that on the audio clock less the latency the browser reports.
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

  // The next interleaved frames of the song for the page to post; null while no song is attached.
  const std::int16_t* render(int frames);
  // A chunk of `frames` began to play at `play_time` on the audio clock, heard `latency` seconds later.
  void began(int frames, double play_time, double latency);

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
