// The real-time audio outputs: the estimate of the frame being heard, the silent and SDL outputs
// pulling a stream at the real rate, and when the sound server is asked for. (The probe's test plays
// into a private server.)
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/common/music_stream.h"
#include "platform/realtime/playhead_clock.h"
#include "platform/realtime/pulse_audio_output.h"
#include "platform/realtime/sdl_audio_output.h"
#include "platform/realtime/silent_audio_output.h"
#include "support/scoped_environment.h"

namespace demo3 {
namespace {

using std::chrono::milliseconds;
using testing::ScopedEnvironment;

class PlayheadAt48k : public ::testing::Test {
 protected:
  void SetUp() override { clock.configure(48000, 1024); }
  SteadyTime at_ms(double ms) {
    return start + std::chrono::nanoseconds(static_cast<std::int64_t>(ms * 1e6));
  }

  PlayheadClock clock;
  SteadyTime start = std::chrono::steady_clock::now();
};

TEST_F(PlayheadAt48k, NothingIsHeardBeforeTheFirstBufferHasWaitedOutTheLatency) {
  EXPECT_EQ(clock.frame_at(at_ms(0)), 0);
  clock.delivered(1024, at_ms(0));
  EXPECT_EQ(clock.frame_at(at_ms(10)), 0);
  EXPECT_EQ(clock.frame_at(at_ms(21)), 0);
  clock.delivered(1024, at_ms(1024 / 48.0));
  EXPECT_EQ(clock.frame_at(at_ms(1024 / 48.0 + 10)), 480);
}

TEST_F(PlayheadAt48k, MovesWithTheWallClockBetweenBuffers) {
  // Buffers arrive on time: the estimate is the elapsed time at the rate, one buffer behind.
  for (int buffer = 0; buffer < 100; ++buffer) {
    clock.delivered(1024, at_ms(buffer * 1024 / 48.0));
    double mid = (buffer + 0.5) * 1024 / 48.0;
    std::int64_t expected = std::max<std::int64_t>(0, static_cast<std::int64_t>(mid * 48) - 1024);
    ASSERT_NEAR(static_cast<double>(clock.frame_at(at_ms(mid))), static_cast<double>(expected), 1.0)
        << buffer;
  }
}

TEST_F(PlayheadAt48k, NeverGoesBackNorPastWhatWasDelivered) {
  for (int buffer = 0; buffer < 4; ++buffer) clock.delivered(1024, at_ms(buffer * 1024 / 48.0));
  // The device stalled: the estimate stops at the end of what it was given.
  EXPECT_EQ(clock.frame_at(at_ms(500)), 4 * 1024);
  // Once buffers come again, the answer holds until the estimate has caught up with it.
  clock.delivered(1024, at_ms(600));
  EXPECT_EQ(clock.frame_at(at_ms(590)), 4 * 1024);
  EXPECT_EQ(clock.frame_at(at_ms(610)), 4 * 1024);
  EXPECT_NEAR(static_cast<double>(clock.frame_at(at_ms(600 + 1024 / 48.0 + 10))), 4 * 1024 + 480, 1);
}

TEST_F(PlayheadAt48k, LooksAheadIntoTheNewestBuffer) {
  // Right after a hand-over, a poll may ask for a moment up to the latency ahead: the newest buffer
  // is rendered, so the answer can lie inside it.
  clock.delivered(1024, at_ms(0));
  clock.delivered(1024, at_ms(1024 / 48.0));
  EXPECT_NEAR(static_cast<double>(clock.frame_at(at_ms(2 * 1024 / 48.0 + 10))), 1024 + 480, 1);
}

TEST_F(PlayheadAt48k, TellsWhenAFrameWillBeHeard) {
  EXPECT_FALSE(clock.time_heard(0)) << "nothing is known before the first hand-over";
  for (int buffer = 0; buffer < 3; ++buffer) clock.delivered(1024, at_ms(buffer * 1024 / 48.0));
  // The inverse of frame_at: the newest buffer begins at frame 2048 and is heard one buffer later.
  for (std::int64_t frame : {1024, 2048, 2048 + 480, 3072}) {
    auto when = clock.time_heard(frame);
    ASSERT_TRUE(when);
    double ms = std::chrono::duration<double, std::milli>(*when - start).count();
    EXPECT_NEAR(ms, (frame + 1024) / 48.0, 1e-3) << frame;
    EXPECT_EQ(clock.frame_at(*when), frame);
  }
  EXPECT_EQ(clock.last_answer(), 3072);
}

TEST_F(PlayheadAt48k, RestartCountsAFreshStreamFromZero) {
  for (int buffer = 0; buffer < 10; ++buffer) clock.delivered(1024, at_ms(buffer * 1024 / 48.0));
  ASSERT_GT(clock.frame_at(at_ms(200)), 0);
  clock.restart();
  EXPECT_EQ(clock.frame_at(at_ms(210)), 0);
}

// A song that is one order per 4800 frames; it renders a constant so its output can be told from silence.
class CountingPlayer : public ModulePlayer {
 public:
  void render(std::int16_t* interleaved, std::size_t frames) override {
    for (std::size_t i = 0; i < frames * 2; ++i) interleaved[i] = 1000;
    rendered += frames;
  }
  PlayerPosition position() const override { return {static_cast<std::uint32_t>(rendered / 4800), 0, 0}; }
  int channel_count() const override { return 4; }
  void set_volume(int) override {}
  std::size_t rendered = 0;
};

// Plays a stream for a while on the output and checks that the estimate follows the real time.
void plays_in_real_time(AudioOutput& output, std::int64_t latency_allowance) {
  PlayerSettings settings;
  std::string error;
  ASSERT_TRUE(output.open(settings, error)) << error;
  ASSERT_TRUE(output.start(error)) << error;
  MusicStream stream(std::make_unique<CountingPlayer>(), 2);
  auto attached = std::chrono::steady_clock::now();
  output.attach(&stream);
  std::int64_t previous = 0;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    std::int64_t now = output.frame_now();
    ASSERT_GE(now, previous);
    ASSERT_LE(now, stream.rendered_frames()) << "the estimate is ahead of what was rendered";
    previous = now;
  }
  auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - attached).count();
  auto real = static_cast<std::int64_t>(elapsed * settings.sample_rate);
  EXPECT_LE(previous, real + 48) << "ahead of the time since attach by more than a millisecond";
  EXPECT_GE(previous, real - latency_allowance);
  EXPECT_EQ(stream.status_at(previous).position, static_cast<std::uint32_t>(previous / 4800));
  output.attach(nullptr);
  std::int64_t after_detach = stream.rendered_frames();
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(stream.rendered_frames(), after_detach) << "a detached stream is no longer rendered";
  output.stop();
  output.close();
}

TEST(SilentAudioOutput, RendersTheStreamInRealTime) {
  SilentAudioOutput output;
  // Its lead of one buffer of 4096 frames, plus generous scheduling slack: a stalled or wrongly
  // timed thread is far further behind.
  plays_in_real_time(output, 4096 + 48000 / 10);
}

TEST(SdlAudioOutput, FeedsTheStreamToTheDiskDriverInRealTime) {
  // SDL's disk driver plays to a file at the real rate and needs no sound hardware.
  testing::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  testing::ScopedEnvironment file("SDL_DISKAUDIOFILE", "/dev/null");
  SdlAudioOutput output;
  // Two device buffers of 4096 frames (the latency and the one being filled), plus generous
  // scheduling slack.
  plays_in_real_time(output, 2 * 4096 + 48000 / 10);
}

TEST(PulseAudioOutput, IsWantedUnlessSdlIsToldToUseAnotherDriver) {
  struct Case {
    const char* driver;
    bool wanted;
  };
  for (Case c : {Case{nullptr, true}, Case{"", true}, Case{"pulseaudio", true}, Case{"alsa", false},
                 Case{"dummy", false}, Case{"disk", false}}) {
    testing::ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
    EXPECT_EQ(pulse_output_wanted(), c.wanted) << (c.driver ? c.driver : "unset");
  }
}

TEST(PulseAudioOutput, WithoutAServerItDoesNotOpenAndSaysWhy) {
  testing::ScopedEnvironment server("PULSE_SERVER", "unix:/nonexistent/demo3-no-server");
  EXPECT_FALSE(pulse_output_opens());
  PulseAudioOutput output;
  PlayerSettings settings;
  std::string error;
  EXPECT_FALSE(output.open(settings, error));
  EXPECT_EQ(error.rfind("the sound server could not take the music: ", 0), 0u) << error;
  EXPECT_FALSE(output.start(error));
}

}  // namespace
}  // namespace demo3
