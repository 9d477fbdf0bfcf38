// The page owns the audio context (it may only start after a click); this side renders the samples
// and keeps the playhead. Audio-clock seconds stand in for the steady clock the playhead counts in.
#include "platform/web/web_audio_output.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>

#include "platform/common/music_stream.h"

namespace demo3 {
namespace {

WebAudioOutput* active_output = nullptr;

SteadyTime audio_clock_time(double seconds) {
  return SteadyTime(std::chrono::duration_cast<SteadyTime::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace

extern "C" {
// Defined by the page's bridge (bridge.js).
int demo3_audio_open(int sample_rate, int channels);
void demo3_audio_start();
void demo3_audio_song_begun();
void demo3_audio_song_ended();
double demo3_audio_time();
void demo3_audio_stop();

EMSCRIPTEN_KEEPALIVE const std::int16_t* demo3_audio_render(int frames) {
  return active_output != nullptr ? active_output->render(frames) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void demo3_audio_began(int frames, double play_time, double latency) {
  if (active_output != nullptr) active_output->began(frames, play_time, latency);
}
}

bool WebAudioOutput::open(PlayerSettings& settings, std::string& error) {
  int rate = demo3_audio_open(settings.sample_rate, settings.channels);
  if (rate <= 0) {
    error = "the browser gives no audio context";
    return false;
  }
  settings.sample_rate = rate;
  sample_rate_ = rate;
  channels_ = settings.channels;
  playhead_.configure(rate, 0);
  opened_ = true;
  active_output = this;
  return true;
}

bool WebAudioOutput::start(std::string&) {
  demo3_audio_start();
  return true;
}

void WebAudioOutput::attach(MusicStream* stream) {
  // The page asks for sound only between the show's own steps, never during one, so no lock is needed.
  // Nothing is posted while no song is attached, so the worklet's chunks count from this one's start.
  if (stream == nullptr && stream_ != nullptr) demo3_audio_song_ended();
  stream_ = stream;
  playhead_.restart();
  if (stream != nullptr) demo3_audio_song_begun();
}

std::int64_t WebAudioOutput::frame_now() {
  // The page's clock and the audio clock run at the same pace, so a time ahead on one is as far ahead
  // on the other.
  const auto when = poll_answer_time(pictures_);
  const auto ahead = std::chrono::duration<double>(when - std::chrono::steady_clock::now()).count();
  return playhead_.frame_at(audio_clock_time(demo3_audio_time() + ahead));
}

const std::int16_t* WebAudioOutput::render(int frames) {
  if (stream_ == nullptr) return nullptr;
  buffer_.resize(static_cast<std::size_t>(frames * channels_));
  stream_->render(buffer_.data(), static_cast<std::size_t>(frames));
  return buffer_.data();
}

void WebAudioOutput::began(int frames, double play_time, double latency) {
  playhead_.configure(sample_rate_, std::llround(latency * sample_rate_));
  playhead_.delivered(frames, audio_clock_time(play_time));
}

void WebAudioOutput::stop() { demo3_audio_stop(); }

void WebAudioOutput::close() {
  if (!opened_) return;
  stop();
  if (active_output == this) active_output = nullptr;
  opened_ = false;
}

}  // namespace demo3
