// The capture's sound library: the module mixed in lockstep with the virtual clock, polls traced.
#include "platform/offline/offline_sound.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/common/music_stream.h"
#include "platform/offline/contact_sheet.h"
#include "platform/offline/progress_line.h"
#include "platform/offline/sound_show_record.h"
#include "platform/offline/video_file.h"

namespace demo3 {
namespace {

// The mixing run's player: the module's, each position it gives recorded for the drawing run.
class RecordingPlayer : public ModulePlayer {
 public:
  RecordingPlayer(std::unique_ptr<ModulePlayer> player, SoundShowRecord& record, int song)
      : player_(std::move(player)), record_(record), song_(song) {}
  void render(std::int16_t* interleaved, std::size_t frames) override {
    player_->render(interleaved, frames);
    // Counted after the inner player has mixed, so a position asked for next is filed under the
    // frame where the mixed sound ends: after calls for 4096 and 904 frames it is 5000.
    rendered_ += static_cast<std::int64_t>(frames);
  }
  PlayerPosition position() const override {
    PlayerPosition where = player_->position();
    // The drawing run looks positions up by the same pair of song number and frame count, so
    // FollowingPlayer has to count its frames exactly as this class does.
    record_.position(song_, rendered_, where);
    return where;
  }
  int channel_count() const override { return player_->channel_count(); }
  void set_volume(int volume) override { player_->set_volume(volume); }

 private:
  std::unique_ptr<ModulePlayer> player_;
  SoundShowRecord& record_;
  int song_;
  std::int64_t rendered_ = 0;
};

// The drawing run's player: mixes nothing (the buffer is left as it is); it is where the mixing run's
// player was at the same frame.
class FollowingPlayer : public ModulePlayer {
 public:
  FollowingPlayer(SoundShowRecord& record, int song, int channels)
      : record_(record), song_(song), channels_(channels) {}
  // The count must advance although nothing is mixed: it is the key for position_at, and without
  // it the song would stay at the position of frame 0.
  void render(std::int16_t*, std::size_t frames) override { rendered_ += static_cast<std::int64_t>(frames); }
  PlayerPosition position() const override { return record_.position_at(song_, rendered_); }
  int channel_count() const override { return channels_; }
  void set_volume(int) override {}

 private:
  SoundShowRecord& record_;
  int song_;
  int channels_;
  std::int64_t rendered_ = 0;
};

}  // namespace

// Renders the attached stream up to the frame at the virtual clock's time, never ahead of it.
class OfflineSoundLibrary::LockstepOutput : public AudioOutput {
 public:
  LockstepOutput(CaptureState& state, const OutputFile* wav) : state_(state), wav_file_(wav) {}

  bool open(PlayerSettings& settings, std::string& error) override {
    // Without a file to hear, mixing without interpolation keeps the song's positions and takes a
    // third of the time.
    if (wav_file_ == nullptr && state_.video_sound == nullptr) settings.interpolation_taps = 1;
    // Kept after the change above, which the caller sees too because the settings come by
    // reference. The rate turns clock time into frames and the channel count sizes the buffer.
    settings_ = settings;
    std::string reason;
    if (wav_file_ != nullptr && !wav_.open(wav_file_->path().string(), settings.sample_rate,
                                           settings.channels, state_.wav_stream_bytes, reason)) {
      // The writer gets the output's path, but the message names the target, which is the name
      // that was asked for.
      error = "cannot create " + wav_file_->target().string() + ": " + reason;
      return false;
    }
    return true;
  }
  bool start(std::string&) override { return true; }

  void attach(MusicStream* stream) override {
    // The outgoing stream is brought up to now first, since nothing here would render the rest of
    // it once the pointer changes. The new stream's frame 0 is then the clock's present frame:
    // attached at 44100 and asked at 66150, it stands at 22050.
    catch_up();
    stream_ = stream;
    attached_at_ = state_.clock.frame_at(settings_.sample_rate);
  }

  std::int64_t frame_now() override {
    // Rendering comes before the answer, so the frame returned is one the stream has already
    // reached.
    catch_up();
    return state_.clock.frame_at(settings_.sample_rate) - attached_at_;
  }

  // Mixes everything up to now, so that a change (volume, stop) applies from this moment on.
  void catch_up() {
    if (stream_ == nullptr) return;
    // Both sides of the comparison count from the attachment, not from the start of the capture.
    // When the clock has not moved since the last call the loop does not run, so callers may catch
    // up as often as they like.
    std::int64_t target = state_.clock.frame_at(settings_.sample_rate) - attached_at_;
    while (stream_->rendered_frames() < target) {
      // Blocks of at most 4096 frames keep the buffer small after a long gap: 10000 frames behind
      // gives 4096, 4096 and 1808.
      auto frames =
          static_cast<std::size_t>(std::min<std::int64_t>(target - stream_->rendered_frames(), 4096));
      buffer_.resize(frames * static_cast<std::size_t>(settings_.channels));
      stream_->render(buffer_.data(), frames);
      state_.sound_frames += static_cast<std::int64_t>(frames);
      wav_.write(buffer_.data(), frames);
      if (state_.video_sound != nullptr) state_.video_sound->write_audio(buffer_.data(), frames);
      if (state_.video != nullptr) state_.video->sound_due(frames);
    }
  }

  void stop() override { catch_up(); }
  void close() override {
    std::string reason;
    // An earlier failure is kept, as it is more likely the cause. The writer is opened only when
    // there is a WAV output, so wav_file_ is not null once is_open() holds.
    if (wav_.is_open() && !wav_.close(reason) && state_.failure.empty()) {
      state_.failure = "cannot write " + wav_file_->target().string() + ": " + reason;
    }
  }

 private:
  CaptureState& state_;
  const OutputFile* wav_file_;
  WavWriter wav_;
  PlayerSettings settings_;
  MusicStream* stream_ = nullptr;
  std::int64_t attached_at_ = 0;
  std::vector<std::int16_t> buffer_;
};

OfflineSoundLibrary::OfflineSoundLibrary(CaptureState& state, SearchPath directories, const OutputFile* wav)
    : ModuleSoundLibrary(std::move(directories)), state_(state), wav_(wav) {}

bool OfflineSoundLibrary::MIDASdetectSoundCard() {
  auto output = std::make_unique<LockstepOutput>(state_, wav_);
  // Taken before the move empties `output`; the base owns the object, and this pointer is only for
  // catching up ahead of a change.
  lockstep_ = output.get();
  choose_output(std::move(output));
  return true;
}

std::unique_ptr<ModulePlayer> OfflineSoundLibrary::open_module(const std::filesystem::path& path,
                                                               const std::string& name, SoundErrorCode& code,
                                                               std::string& detail) {
  if (state_.run == ShowRun::drawing) {
    // Failed loads take a number as well, because the mixing run records them too. Skipping one
    // would pair later songs with the wrong record.
    const int song = loads_++;
    std::optional<SoundShowRecord::Load> load = state_.record->load(song);
    if (!load) {
      code = SoundErrorCode::module_unreadable;
      detail = "cannot read module \"" + name + "\": the run that mixes it ended first";
      return nullptr;
    }
    // A load that failed while mixing fails here with the same code and detail, so the show takes
    // the same path in both runs. The module file itself is not opened in this run.
    if (load->error_code != 0) {
      code = static_cast<SoundErrorCode>(load->error_code);
      detail = load->detail;
      return nullptr;
    }
    return std::make_unique<FollowingPlayer>(*state_.record, song, load->channels);
  }
  auto player = ModuleSoundLibrary::open_module(path, name, code, detail);
  if (state_.run != ShowRun::mixing) return player;
  // Recorded before the failure is returned, so that the drawing run learns of it. The channel
  // count has to be read here, while `player` still holds the module.
  int song = state_.record->loaded(player ? SoundShowRecord::Load{0, {}, player->channel_count()}
                                          : SoundShowRecord::Load{static_cast<int>(code), detail, 0});
  if (!player) return nullptr;
  return std::make_unique<RecordingPlayer>(std::move(player), *state_.record, song);
}

void OfflineSoundLibrary::before_poll() {
  // A pass that showed nothing still lets one retrace go by, as the real-time loop sleeps.
  if (!state_.presented_since_poll) state_.clock.to_next_retrace();
  // Cleared at each poll and set by a present: after one present, a first poll leaves the clock
  // alone and a second one moves it a retrace on.
  state_.presented_since_poll = false;
}

bool OfflineSoundLibrary::MIDASgetPlayStatus(int play_handle, PlayStatus& status) {
  bool ok = ModuleSoundLibrary::MIDASgetPlayStatus(play_handle, status);
  // Traced after the base call, which fills in the status, and whatever that call returned.
  state_.trace.line("poll " + std::to_string(status.position) + " " + std::to_string(status.pattern) + " " +
                    std::to_string(status.row));
  if (state_.contact_sheet != nullptr)
    state_.contact_sheet->position_polled(status.position, state_.clock.retrace_tick());
  if (state_.progress != nullptr) {
    state_.progress->update(state_.clock.now_ns(), status.position, status.row, state_.presents);
  }
  return ok;
}

bool OfflineSoundLibrary::MIDASsetMusicVolume(int play_handle, int volume) {
  // What is still due is mixed at the old volume: with the stream at frame 8000 and the clock at
  // 10000, those 2000 frames come first. The pointer is null until a sound card has been detected.
  if (lockstep_ != nullptr) lockstep_->catch_up();
  state_.trace.line("volume " + std::to_string(volume));
  return ModuleSoundLibrary::MIDASsetMusicVolume(play_handle, volume);
}

bool OfflineSoundLibrary::MIDASstopModule(int play_handle) {
  // Once the base has stopped the module its remaining frames could no longer be mixed as they
  // should sound.
  if (lockstep_ != nullptr) lockstep_->catch_up();
  return ModuleSoundLibrary::MIDASstopModule(play_handle);
}

}  // namespace demo3
