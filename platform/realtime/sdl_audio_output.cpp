// Small device buffers on a card keep what is heard close to what the status reports; the frames are
// counted and timestamped in the callback, since SDL does not say how far playback has got.
#include "platform/realtime/sdl_audio_output.h"

#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/common/music_stream.h"

namespace demo3 {
namespace {

// Where nothing plays the buffers (SDL's dummy and disk drivers), one is "heard" exactly one buffer
// after its hand-over whatever its size, so a large one costs no accuracy and wakes the audio thread
// a quarter as often: 4096 frames, 85 ms at 48 kHz. A sound server or a card's driver queues a
// buffer behind part of the one playing, by an amount SDL does not tell, so there small buffers keep
// the estimate close: 512 to 1024 frames, about 11 to 21 ms.
Uint16 buffer_frames(int sample_rate) {
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string_view name = driver != nullptr ? driver : "";
  Uint16 frames = name == "dummy" || name == "disk" ? 4096 : 1024;
  return sample_rate > 32000 ? frames : frames / 2;
}

// After SDL's audio has started, so that its driver is known.
SDL_AudioSpec wanted_spec(const PlayerSettings& settings) {
  SDL_AudioSpec wanted{};
  wanted.freq = settings.sample_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(settings.channels);
  wanted.samples = buffer_frames(settings.sample_rate);
  return wanted;
}

}  // namespace

std::optional<std::vector<std::string>> audio_output_names() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
  std::vector<std::string> names;
  int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

bool default_audio_output_opens() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted = wanted_spec(PlayerSettings{});
  SDL_AudioSpec obtained;
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device != 0;
}

bool SdlAudioOutput::open(PlayerSettings& settings, std::string& error) {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio could not start: ") + SDL_GetError();
    return false;
  }
  audio_started_ = true;
  SDL_AudioSpec wanted = wanted_spec(settings);
  wanted.callback = &SdlAudioOutput::fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained;
  const char* name = device_name_.empty() ? nullptr : device_name_.c_str();
  device_ = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error = (name ? "the audio output \"" + device_name_ + "\"" : std::string("the default audio output")) +
            " could not be opened: " + SDL_GetError();
    close();
    return false;
  }
  settings.sample_rate = obtained.freq;
  sample_rate_ = obtained.freq;
  channels_ = obtained.channels;
  // The buffer just handed over is heard after the one the device is playing now. SDL 2 tells no
  // driver's own latency.
  playhead_.configure(obtained.freq, obtained.samples);
  if (recorder_ != nullptr) {
    recorder_->note(std::string("audio-output sdl ") + SDL_GetCurrentAudioDriver() + " buffer " +
                    std::to_string(obtained.samples) + " latency " + std::to_string(obtained.samples) +
                    " rate " + std::to_string(obtained.freq));
  }
  return true;
}

bool SdlAudioOutput::start(std::string& error) {
  if (device_ == 0) {
    error = "the audio output is not open";
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::attach(MusicStream* stream) {
  if (device_ == 0) {
    stream_ = stream;
    return;
  }
  // The lock waits for a running callback, so the old stream is no longer touched on return.
  SDL_LockAudioDevice(device_);
  stream_ = stream;
  playhead_.restart();
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::stop() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudioOutput::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (audio_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_started_ = false;
  }
}

void SDLCALL SdlAudioOutput::fill(void* self, Uint8* bytes, int length) {
  auto& output = *static_cast<SdlAudioOutput*>(self);
  auto now = std::chrono::steady_clock::now();
  std::size_t frame_bytes = sizeof(std::int16_t) * static_cast<std::size_t>(output.channels_);
  std::size_t frames = static_cast<std::size_t>(length) / frame_bytes;
  auto* samples = reinterpret_cast<std::int16_t*>(bytes);
  if (output.stream_ != nullptr) {
    output.stream_->render(samples, frames);
  } else {
    std::memset(bytes, 0, static_cast<std::size_t>(length));
  }
  output.playhead_.delivered(static_cast<std::int64_t>(frames), now);
  if (output.recorder_ != nullptr) {
    output.recorder_->audio_delivered({now, static_cast<std::int64_t>(frames), output.sample_rate_,
                                       output.channels_, samples, output.stream_});
  }
}

}  // namespace demo3
