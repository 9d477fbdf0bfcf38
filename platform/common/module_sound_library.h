// The sound library both platform layers share: module loading and play through a ModulePlayer, the
// play status of what is heard, volume and shutdown. A layer supplies the audio output, the device
// choice (detection, dialog) and the display's refresh rate.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/common/audio_output.h"
#include "platform/common/directory_files.h"
#include "platform/common/music_stream.h"
#include "platform/platform.h"

namespace demo3 {

// The codes MIDASgetLastError answers, 0 for none.
enum class SoundErrorCode : int {
  ok = 0,
  not_started,
  no_device,
  output_failed,
  not_initialised,
  module_missing,
  module_unreadable,
  module_invalid,
  too_many_channels,
  no_module,
  bad_handle,
  dialog_failed,
  count  // how many there are
};

class ModuleSoundLibrary : public SoundLibrary {
 public:
  // The module is looked up in `directories` in turn (the show's current directory first), ignoring
  // letter case.
  explicit ModuleSoundLibrary(SearchPath directories = {"."}) : directories_(std::move(directories)) {}
  explicit ModuleSoundLibrary(std::filesystem::path directory) : directories_{std::move(directory)} {}
  ~ModuleSoundLibrary() override;

  bool MIDASstartup() override;
  int MIDASgetLastError() override { return last_error_; }
  std::string MIDASgetErrorMessage(int error) override;
  bool MIDASinit() override;
  bool MIDASstartBackgroundPlay(int rate) override;
  bool MIDASopenChannels(int channels) override;
  bool MIDASloadModule(std::string_view file_name) override;
  int MIDASplayModule(bool loop_song) override;
  bool MIDASgetPlayStatus(int play_handle, PlayStatus& status) override;
  bool MIDASsetMusicVolume(int play_handle, int volume) override;
  bool MIDASstopModule(int play_handle) override;
  bool MIDASfreeModule() override;
  bool MIDASstopBackgroundPlay() override;
  bool MIDASclose() override;

  const PlayerSettings& settings() const { return settings_; }

 protected:
  // The layer picks the output during detection or the dialog; MIDASinit opens it.
  void choose_output(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
  PlayerSettings& mutable_settings() { return settings_; }
  // Records a failure: the code and the specific text that MIDASgetErrorMessage gives for it.
  bool fail(SoundErrorCode code, std::string detail);
  // The player of the module found at `path`; null, with the failure's code and text, when it cannot be
  // read or loaded.
  virtual std::unique_ptr<ModulePlayer> open_module(const std::filesystem::path& path,
                                                    const std::string& name, SoundErrorCode& code,
                                                    std::string& detail);
  // Called at the start of every status poll (the real-time layer paces idle polls here).
  virtual void before_poll() {}
  // The song playing; null before play and after stop.
  const MusicStream* stream() const { return stream_.get(); }

 private:
  SearchPath directories_;
  PlayerSettings settings_;
  std::unique_ptr<AudioOutput> output_;
  std::unique_ptr<ModulePlayer> module_;  // loaded, not yet playing
  std::unique_ptr<MusicStream> stream_;  // playing
  int last_error_ = static_cast<int>(SoundErrorCode::ok);
  std::string last_detail_;
  int open_channels_ = 0;
  bool started_ = false;
  bool initialised_ = false;
  bool background_ = false;
};

// After a show that failed, whether it failed over none of its files; false with the line for standard
// error that names the file it could not use: the module the sound library refused, whose reason the
// show prints on standard output only, or the picture that could not be read, which the show's own
// message does not name.
bool show_files_usable(ModuleSoundLibrary& sound, const DirectoryFiles& files, std::string& error);

}  // namespace demo3
