// What the desktop's audio outputs share: the estimate of the frame being heard, told for when the
// next picture will be on screen, and the recorder that hears of every buffer.
#pragma once

#include "platform/common/audio_output.h"
#include "platform/realtime/playhead_clock.h"
#include "platform/realtime/timing_recorder.h"

namespace demo3 {

class RealtimeAudioOutput : public AudioOutput {
 public:
  // With the pacer of the pictures, the frame heard is told for when the next frame will be on screen
  // (see poll_answer_time), and frame_now is called on the pacer's thread. A recorder, when given,
  // hears of every buffer handed over.
  RealtimeAudioOutput(RetracePacer* pictures, TimingRecorder* recorder)
      : recorder_(recorder), pictures_(pictures) {}
  RealtimeAudioOutput(const RealtimeAudioOutput&) = delete;
  RealtimeAudioOutput& operator=(const RealtimeAudioOutput&) = delete;

  std::int64_t frame_now() override { return playhead_.frame_at(poll_answer_time(pictures_)); }
  PlayheadClock& playhead() { return playhead_; }

 protected:
  PlayheadClock playhead_;
  TimingRecorder* recorder_;

 private:
  RetracePacer* pictures_;
};

}  // namespace demo3
