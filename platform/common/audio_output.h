// Where the rendered music goes: a sound device, a silent timer that still plays in real time, or
// the offline renderer that mixes in lockstep with a virtual clock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/common/module_player.h"

namespace demo3 {

class MusicStream;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the output; may settle on another rate, which it writes back into settings.
  virtual bool open(PlayerSettings& settings, std::string& error) = 0;
  // Starts pulling audio (silence while no stream is attached).
  virtual bool start(std::string& error) = 0;
  // Thread-safe. Null detaches; returns only when the audio thread no longer touches the old stream.
  virtual void attach(MusicStream* stream) = 0;
  // The index of the stream frame leaving the speaker now, counted from its attach.
  virtual std::int64_t frame_now() = 0;
  virtual void stop() = 0;
  virtual void close() = 0;
};

}  // namespace demo3
