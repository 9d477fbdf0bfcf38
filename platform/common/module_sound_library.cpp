// The sound library's calls on top of a ModulePlayer and an AudioOutput. Each failure keeps a code
// and a specific text (which file, which device, and why) for the show's error line.
#include "platform/common/module_sound_library.h"

#include "platform/common/directory_files.h"

namespace demo3 {
namespace {

// Drives one module from file to sound by walking a fixed ladder of states: startup, an output
// chosen by the derived layer, init, background play, load, play. The flags started_, initialised_
// and background_ gate the steps that depend on them, and a refused step records its reason
// through fail(). A loaded player waits in module_ until play wraps it in stream_, to which the
// output holds only a raw pointer. Teardown therefore detaches the output before the stream is
// destroyed.
constexpr int kCodes = static_cast<int>(SoundErrorCode::count);
// Indexed by code, so the order must follow SoundErrorCode. A forgotten entry would still compile
// and leave a null pointer at the end.
constexpr const char* kGeneralTexts[kCodes] = {
    "no error",
    "the sound system was not started",
    "no sound output could be chosen",
    "the sound output failed",
    "the sound system is not initialised",
    "the module file was not found",
    "the module file could not be read",
    "the module could not be loaded",
    "the module needs more channels than are open",
    "no module is loaded",
    "no such module is playing",
    "the sound setup dialog failed",
};

// Non-zero because MIDASplayModule answers 0 for failure. One constant is enough, as there is a
// single stream_.
constexpr int kPlayHandle = 1;

}  // namespace

// A virtual call made in a destructor reaches this class's version, not an override in a derived
// layer.
ModuleSoundLibrary::~ModuleSoundLibrary() { MIDASclose(); }

// Returns false so that callers can record and return in one statement. Later successes do not
// clear the record; only MIDASstartup does.
bool ModuleSoundLibrary::fail(SoundErrorCode code, std::string detail) {
  last_error_ = static_cast<int>(code);
  last_detail_ = std::move(detail);
  return false;
}

std::string ModuleSoundLibrary::MIDASgetErrorMessage(int error) {
  // The specific text belongs to the latest failure only. After a missing module (5), asking for 5
  // names the file, while asking for 3 gives the general text.
  if (error == last_error_ && !last_detail_.empty()) return last_detail_;
  if (error >= 0 && error < kCodes) return kGeneralTexts[error];
  return "unknown sound error " + std::to_string(error);
}

bool ModuleSoundLibrary::MIDASstartup() {
  started_ = true;
  last_error_ = static_cast<int>(SoundErrorCode::ok);
  last_detail_.clear();
  // Back to defaults, so a layer's changes to the settings must come after startup and before
  // MIDASinit passes them to the output.
  settings_ = PlayerSettings{};
  return true;
}

bool ModuleSoundLibrary::MIDASinit() {
  if (!started_) return fail(SoundErrorCode::not_started, {});
  if (!output_) return fail(SoundErrorCode::no_device, {});
  std::string error;
  if (!output_->open(settings_, error))
    return fail(SoundErrorCode::output_failed, "cannot open the sound output: " + error);
  initialised_ = true;
  return true;
}

bool ModuleSoundLibrary::MIDASstartBackgroundPlay(int) {
  if (!initialised_) return fail(SoundErrorCode::not_initialised, {});
  std::string error;
  if (!output_->start(error))
    return fail(SoundErrorCode::output_failed, "cannot start the sound output: " + error);
  background_ = true;
  return true;
}

bool ModuleSoundLibrary::MIDASopenChannels(int channels) {
  if (!initialised_) return fail(SoundErrorCode::not_initialised, {});
  open_channels_ = channels;
  return true;
}

bool ModuleSoundLibrary::MIDASloadModule(std::string_view file_name) {
  if (!initialised_) return fail(SoundErrorCode::not_initialised, {});
  std::string name(file_name);
  auto path = find_in_search_path(directories_, name);
  if (!path) {
    return fail(SoundErrorCode::module_missing,
                "cannot read module \"" + name + "\": " + missing_file_reason(directories_, name));
  }
  SoundErrorCode code = SoundErrorCode::ok;
  std::string detail;
  auto player = open_module(*path, name, code, detail);
  if (!player) return fail(code, std::move(detail));
  // With no channels opened (0) the check is skipped. With 16 open, a module of 20 is refused and
  // one of 16 accepted.
  if (open_channels_ > 0 && player->channel_count() > open_channels_) {
    return fail(SoundErrorCode::too_many_channels,
                "module \"" + name + "\" needs " + std::to_string(player->channel_count()) +
                    " channels, only " + std::to_string(open_channels_) + " are open");
  }
  // Reached only after every check, so a refused load keeps the module loaded before it.
  module_ = std::move(player);
  return true;
}

std::unique_ptr<ModulePlayer> ModuleSoundLibrary::open_module(const std::filesystem::path& path,
                                                              const std::string& name, SoundErrorCode& code,
                                                              std::string& detail) {
  std::string reason;
  auto bytes = read_whole_file(path, reason);
  if (!bytes) {
    code = SoundErrorCode::module_unreadable;
    detail = "cannot read module \"" + name + "\": " + reason;
    return nullptr;
  }
  auto player = load_module_with_openmpt(*bytes, settings_, reason);
  if (!player) {
    code = SoundErrorCode::module_invalid;
    detail = "cannot load module \"" + name + "\": " + reason;
  }
  return player;
}

int ModuleSoundLibrary::MIDASplayModule(bool) {
  // The song always loops: after its last order it goes on at its restart position.
  if (!module_) {
    fail(SoundErrorCode::no_module, {});
    return 0;
  }
  if (!background_) {
    fail(SoundErrorCode::not_initialised, "background play was not started");
    return 0;
  }
  // The player moves into the stream and leaves module_ null, so playing again takes another load.
  stream_ = std::make_unique<MusicStream>(std::move(module_), settings_.channels);
  output_->attach(stream_.get());
  return kPlayHandle;
}

bool ModuleSoundLibrary::MIDASgetPlayStatus(int play_handle, PlayStatus& status) {
  before_poll();
  if (play_handle != kPlayHandle || !stream_) return fail(SoundErrorCode::bad_handle, {});
  // Asks for the frame the output is at now, since rendering runs ahead of what is heard.
  status = stream_->status_at(output_->frame_now());
  return true;
}

bool ModuleSoundLibrary::MIDASsetMusicVolume(int play_handle, int volume) {
  if (play_handle != kPlayHandle || !stream_) return fail(SoundErrorCode::bad_handle, {});
  stream_->set_volume(volume);
  return true;
}

bool ModuleSoundLibrary::MIDASstopModule(int play_handle) {
  if (play_handle != kPlayHandle || !stream_) return fail(SoundErrorCode::bad_handle, {});
  output_->attach(nullptr);
  module_.reset();
  stream_.reset();
  return true;
}

bool ModuleSoundLibrary::MIDASfreeModule() {
  // Stopping already released the player; freeing a stopped module is no error.
  module_.reset();
  return true;
}

bool ModuleSoundLibrary::MIDASstopBackgroundPlay() {
  if (!background_) return fail(SoundErrorCode::not_initialised, "background play was not started");
  output_->stop();
  background_ = false;
  return true;
}

// May be called repeatedly: the cleared flags keep a second call, such as the destructor's, from
// stopping or closing the output again. The last error stays readable.
bool ModuleSoundLibrary::MIDASclose() {
  if (output_) {
    output_->attach(nullptr);
    if (background_) output_->stop();
    if (initialised_) output_->close();
  }
  stream_.reset();
  module_.reset();
  background_ = false;
  initialised_ = false;
  return true;
}

bool show_files_usable(ModuleSoundLibrary& sound, const DirectoryFiles& files, std::string& error) {
  int code = sound.MIDASgetLastError();
  // Relies on the enum keeping the module failures adjacent, 5 to 8. Other codes, such as 3 for
  // the output, fall through to the picture files' error.
  if (code >= static_cast<int>(SoundErrorCode::module_missing) &&
      code <= static_cast<int>(SoundErrorCode::too_many_channels)) {
    error = sound.MIDASgetErrorMessage(code);
    return false;
  }
  if (files.error().empty()) return true;
  error = files.error();
  return false;
}

}  // namespace demo3
