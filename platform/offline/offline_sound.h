// The capture's sound library: the module rendered in lockstep with the virtual clock, polls
// answered for the frame at the clock's time, and the music optionally written to a WAV file and
// the video. In the drawing run of a video's capture nothing is mixed: the song's positions come
// from the mixing run's record.
#pragma once

#include "platform/common/module_sound_library.h"
#include "platform/offline/capture_state.h"
#include "platform/offline/output_file.h"
#include "platform/offline/wav_writer.h"

namespace demo3 {

class OfflineSoundLibrary : public ModuleSoundLibrary {
 public:
  // The WAV, when there is one, is written to `wav`'s path.
  OfflineSoundLibrary(CaptureState& state, SearchPath directories, const OutputFile* wav);

  bool MIDASdetectSoundCard() override;
  // There is no terminal to ask in a capture: the dialog settles on the defaults.
  bool MIDASconfig() override { return MIDASdetectSoundCard(); }
  std::uint32_t MIDASgetDisplayRefreshRate() override { return 70086; }
  bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) override;
  bool MIDASsetMusicVolume(int play_handle, int volume) override;
  bool MIDASstopModule(int play_handle) override;

 protected:
  void before_poll() override;
  std::unique_ptr<ModulePlayer> open_module(const std::filesystem::path& path, const std::string& name,
                                            SoundErrorCode& code, std::string& detail) override;

 private:
  class LockstepOutput;
  CaptureState& state_;
  const OutputFile* wav_;
  LockstepOutput* lockstep_ = nullptr;  // owned by the base
  int loads_ = 0;
};

}  // namespace demo3
