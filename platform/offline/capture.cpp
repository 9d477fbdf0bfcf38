// The capture run: the offline keyboard and clock, the services wired to the core, and the outputs.
#include "platform/offline/capture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "demo/entry.h"
#include "platform/common/cp437_console.h"
#include "platform/common/directory_files.h"
#include "platform/offline/contact_sheet.h"
#include "platform/offline/offline_display.h"
#include "platform/offline/offline_sound.h"
#include "platform/offline/progress_line.h"
#include "platform/offline/show_inputs.h"
#include "platform/offline/show_length.h"
#include "platform/offline/sound_show_record.h"
#include "platform/offline/video_file.h"
#include "platform/offline/wav_writer.h"

namespace demo3 {
namespace {

class OfflineKeyboard : public Keyboard {
 public:
  explicit OfflineKeyboard(CaptureState& state) : state_(state) {}
  bool key_waiting() override {
    bool frames_done = state_.stop_after_presents >= 0 && state_.presents >= state_.stop_after_presents;
    bool key_time = state_.key_at_ns >= 0 && state_.clock.now_ns() >= state_.key_at_ns;
    bool signalled = signal_seen();
    if (state_.time_cap_ns >= 0 && state_.clock.now_ns() >= state_.time_cap_ns)
      state_.time_cap_reached = true;
    bool key = frames_done || key_time || signalled || state_.time_cap_reached;
    if (key) state_.trace.line("key");
    return key;
  }

 private:
  // A termination signal counts as a key in the mixing run when it comes, and in the drawing run at the
  // same poll, so that both runs stop at one point of the show.
  bool signal_seen() {
    if (state_.run == ShowRun::drawing) return state_.record->signalled_at(polls_++);
    bool signalled = state_.stop_request != nullptr && state_.stop_request->load();
    if (state_.run == ShowRun::mixing) state_.record->key_polled(signalled);
    return signalled || state_.abandoned.load();
  }

  CaptureState& state_;
  long long polls_ = 0;
};

class OfflineClock : public Clock {
 public:
  OfflineClock(CaptureState& state, std::int64_t seed) : state_(state), seed_(seed) {}
  std::int64_t calendar_time() override { return seed_; }
  void wait_ms(int milliseconds) override {
    state_.clock.advance_ms(milliseconds);
    state_.trace.line("wait " + std::to_string(milliseconds));
  }

 private:
  CaptureState& state_;
  std::int64_t seed_;
};

// Virtual nanoseconds, with times beyond any show taken as never.
std::int64_t virtual_ns(double seconds) { return seconds < 1e9 ? std::llround(seconds * 1e9) : -1; }

std::vector<std::filesystem::path> output_paths(const CaptureOptions& options) {
  std::vector<std::filesystem::path> paths;
  for (const auto& path :
       {options.trace_path, options.wav_path, options.video_path, options.contact_sheet_path}) {
    if (!path.empty()) paths.emplace_back(path);
  }
  if (options.dump_frame > 0) {
    std::string stem = "frame-" + std::to_string(options.dump_frame);
    for (const char* extension : {".png", ".raw", ".pal"})
      paths.push_back(options.dump_dir / (stem + extension));
  }
  return paths;
}

// Where the show's files are looked up: the show's directory, then the data directories.
SearchPath show_directories(const CaptureOptions& options) {
  SearchPath directories{options.directory};
  directories.insert(directories.end(), options.data_directories.begin(), options.data_directories.end());
  return directories;
}

// Whether the options give a capture whose files are whole and leave the show's files alone; false
// with the reason when not.
bool options_allowed(const CaptureOptions& options, std::string& error) {
  if (!outputs_allowed(show_directories(options), output_paths(options), error)) return false;
  PlayerSettings sound_format;
  double wav_seconds =
      static_cast<double>(kWavMaxDataBytes) / (sound_format.sample_rate * sound_format.channels * 2);
  // Room for the exit path's fades after the show is stopped.
  double longest = std::floor(wav_seconds) - 60;
  if (!options.wav_path.empty() && options.max_seconds > longest) {
    error = "a WAV file holds at most " + std::to_string(static_cast<long>(longest)) +
            " s of this sound: give a shorter --max-time";
    return false;
  }
  return true;
}

std::string format_seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

int capture_failed(const std::string& message) {
  std::cerr << "demo3-capture: " << message << "\n";
  return 1;
}

// The show's console lines start on a line of their own, not after the progress line.
class ConsoleBesideProgress : public Console {
 public:
  ConsoleBesideProgress(Console& console, ProgressLine& progress) : console_(console), progress_(progress) {}
  void write(std::string_view cp437_text) override {
    progress_.clear();
    console_.write(cp437_text);
  }

 private:
  Console& console_;
  ProgressLine& progress_;
};

std::int64_t expected_end_ns(const CaptureOptions& options, DirectoryFiles& files) {
  auto module = files.read_file("compomu6.it");
  std::int64_t key_at = options.key_at_seconds >= 0 ? virtual_ns(options.key_at_seconds) : -1;
  if (!module) return expected_show_ns({}, key_at);
  return expected_show_ns(*module, key_at);
}

class SilentConsole : public Console {
 public:
  void write(std::string_view) override {}
};

// What makes a key count as waiting: the same in every run of the show with these options.
void set_up_keys(CaptureState& state, const CaptureOptions& options) {
  state.stop_after_presents = options.frames;
  if (options.key_at_seconds >= 0) state.key_at_ns = virtual_ns(options.key_at_seconds);
  state.time_cap_ns = virtual_ns(options.max_seconds);
  state.stop_request = options.stop_request;
}

// Runs the show on the state's clock; answers run_demo's status and, when it failed, in `failure` the
// file it could not use (empty when it failed over none).
int play_show(CaptureState& state, std::int64_t seed, const SearchPath& directories, DirectoryFiles& files,
              Console& console, const OutputFile* wav, int show_argc, std::string& failure) {
  OfflineDisplay display(state);
  OfflineSoundLibrary sound(state, directories, wav);
  OfflineKeyboard keyboard(state);
  OfflineClock clock(state, seed);
  Platform platform{display, sound, console, keyboard, clock, files};
  int status = run_demo(platform, show_argc);
  if (status != 0) show_files_usable(sound, files, failure);
  sound.MIDASclose();  // a failed run may leave the output open; the WAV is finished here
  return status;
}

// The bytes of music a capture with these options gives, from a run of the show without outputs: the
// capture repeats itself exactly, and a WAV that cannot seek back to its header states them first.
std::uint32_t wav_bytes_of_show(const CaptureOptions& options, std::int64_t seed, int show_argc) {
  CaptureState state;
  set_up_keys(state, options);
  SearchPath directories = show_directories(options);
  DirectoryFiles files(directories);
  SilentConsole console;
  std::string failure;  // the run that writes says it
  play_show(state, seed, directories, files, console, nullptr, show_argc, failure);
  PlayerSettings sound_format;
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(state.sound_frames * sound_format.channels * 2, kWavMaxDataBytes));
}

// The mixing run of a video's capture: the show once more, on a thread of its own, writing only the
// video's sound and the WAV, ahead of the drawing run on the capture's thread.
class MixingRun {
 public:
  MixingRun(const CaptureOptions& options, std::int64_t seed, int show_argc, VideoFile& video,
            const OutputFile* wav, std::uint32_t wav_stream_bytes)
      : video_(video) {
    set_up_keys(state_, options);
    state_.run = ShowRun::mixing;
    state_.record = &record_;
    state_.video_sound = &video;
    state_.wav_stream_bytes = wav_stream_bytes;
    thread_ = std::thread([this, directories = show_directories(options), seed, show_argc, wav] {
      run(directories, seed, show_argc, wav);
    });
  }
  MixingRun(const MixingRun&) = delete;
  MixingRun& operator=(const MixingRun&) = delete;
  // When the capture ends without finish(): the run is stopped as by a key and waited for.
  ~MixingRun() {
    if (!thread_.joinable()) return;
    state_.abandoned = true;
    video_.abandon();
    thread_.join();
  }

  SoundShowRecord& record() { return record_; }
  // Waits for the run's end; rethrows what it threw; answers why an output it wrote (the WAV) failed.
  std::string finish() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return state_.failure;
  }

 private:
  void run(const SearchPath& directories, std::int64_t seed, int show_argc, const OutputFile* wav) {
    try {
      DirectoryFiles files(directories);
      SilentConsole console;
      std::string failure;  // the drawing run reports the show's failures
      play_show(state_, seed, directories, files, console, wav, show_argc, failure);
    } catch (...) {
      failure_ = std::current_exception();
    }
    // The record is whole once the show has ended: the drawing run never waits on the sound's end.
    record_.finish();
    try {
      if (!failure_) video_.finish_audio();
    } catch (...) {
      failure_ = std::current_exception();
    }
    if (failure_) video_.audio_failed();
  }

  SoundShowRecord record_;
  CaptureState state_;
  VideoFile& video_;
  std::exception_ptr failure_;
  std::thread thread_;  // last, so that it starts once the rest is set up
};

}  // namespace

int run_capture(const CaptureOptions& options, int show_argc) {
  std::string error;
  if (!options_allowed(options, error)) return capture_failed(error);
  std::int64_t seed = options.seed ? *options.seed : static_cast<std::int64_t>(std::time(nullptr));
  CaptureState state;
  state.outputs.stop_waiting_on(options.stop_request);
  if (!options.trace_path.empty()) {
    OutputFile* trace = state.outputs.add(options.trace_path, error);
    if (trace == nullptr) return capture_failed(error);
    if (!state.trace.open(trace->path().string(), error)) {
      return capture_failed("cannot create " + options.trace_path + ": " + error);
    }
  }
  state.trace.line("seed " + std::to_string(seed));
  set_up_keys(state, options);
  state.dump_frame = options.dump_frame;
  state.dump_dir = options.dump_dir;

  const OutputFile* wav = nullptr;
  if (!options.wav_path.empty() && (wav = state.outputs.add(options.wav_path, error)) == nullptr) {
    return capture_failed(error);
  }
  std::unique_ptr<VideoFile> video;
  if (!options.video_path.empty()) {
    OutputFile* video_output = state.outputs.add(options.video_path, error);
    if (video_output == nullptr) return capture_failed(error);
    // The sound library always renders in its default format in a capture: there is no dialog.
    PlayerSettings sound_format;
    try {
      video = std::make_unique<VideoFile>();
      if (!video->open(video_output->path().string(), options.video, sound_format.sample_rate,
                       sound_format.channels, error)) {
        return capture_failed(options.video_path + ": " + error);
      }
    } catch (const std::system_error& failure) {
      return capture_failed(options.video_path +
                            ": cannot start the encoding thread: " + failure.code().message());
    }
    state.video = video.get();
  }
  std::optional<ContactSheet> contact_sheet;
  const OutputFile* contact_sheet_output = nullptr;
  if (!options.contact_sheet_path.empty()) {
    if ((contact_sheet_output = state.outputs.add(options.contact_sheet_path, error)) == nullptr) {
      return capture_failed(error);
    }
    state.contact_sheet = &contact_sheet.emplace();
  }
  if (wav != nullptr && !wav->seekable())
    state.wav_stream_bytes = wav_bytes_of_show(options, seed, show_argc);

  SearchPath directories = show_directories(options);
  DirectoryFiles files(directories);
  ProgressLine progress(STDERR_FILENO, isatty(STDERR_FILENO) == 1 ? expected_end_ns(options, files) : 0,
                        options.frames);
  if (progress.active()) state.progress = &progress;
  // An output on standard output would have the console lines mixed into it.
  Cp437Console cp437_console(state.outputs.includes_standard_output() ? STDERR_FILENO : STDOUT_FILENO,
                             options.console_text, "demo3-capture");
  ConsoleBesideProgress console(cp437_console, progress);
  std::optional<MixingRun> mixing;
  if (video) {
    try {
      mixing.emplace(options, seed, show_argc, *video, wav, state.wav_stream_bytes);
    } catch (const std::system_error& failure) {
      return capture_failed(options.video_path +
                            ": cannot start the mixing thread: " + failure.code().message());
    }
    state.run = ShowRun::drawing;
    state.record = &mixing->record();
    wav = nullptr;  // the mixing run writes it
  }
  std::string show_failure;
  int status = play_show(state, seed, directories, files, console, wav, show_argc, show_failure);
  progress.finish(state.clock.now_ns(), state.presents);
  // A show that failed leaves its outputs unfinished and the older files of their names as they were:
  // the temporaries go with the state.
  if (status != 0) {
    if (!show_failure.empty()) capture_failed(show_failure);
    if (!state.failure.empty()) capture_failed(state.failure);
    return status;
  }
  std::string video_error;
  if (video && !video->close(state.clock.retrace_tick(), video_error) && state.failure.empty()) {
    state.failure = options.video_path + ": " + video_error;
  }
  if (mixing) {
    std::string wav_failure = mixing->finish();
    if (state.failure.empty()) state.failure = wav_failure;
  }
  if (contact_sheet && state.failure.empty()) {
    contact_sheet->finish(state.clock.retrace_tick());
    std::string sheet_error;
    if (!contact_sheet->write(contact_sheet_output->path(), sheet_error)) {
      state.failure = "cannot write " + options.contact_sheet_path + ": " + sheet_error;
    }
  }
  if (std::string reason; !state.trace.close(reason) && state.failure.empty()) {
    state.failure = "cannot write " + options.trace_path + ": " + reason;
  }
  if (!state.failure.empty()) return capture_failed(state.failure);
  if (options.dump_frame > 0 && state.presents < options.dump_frame) {
    return capture_failed("no frame " + std::to_string(options.dump_frame) + " to dump: the show presented " +
                          std::to_string(state.presents));
  }
  if (!state.outputs.commit_all(error)) return capture_failed(error);
  if (state.time_cap_reached) {
    status = capture_failed("the show had not ended after " + format_seconds(options.max_seconds) +
                            " s of virtual time (--max-time); it was stopped as by a key");
  }
  return status;
}

}  // namespace demo3
