// The capture's outputs are whole or absent: write failures named with status 1, nothing under the
// asked-for name until every output is complete, the show's own files refused as outputs, and a show
// that never ends stopped by the virtual-time cap.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>

#include "platform/offline/capture.h"
#include "platform/offline/wav_writer.h"
#include "support/capture_show.h"

namespace demo3 {
namespace {

using testing::slurp;

class CaptureOutputs : public testing::CaptureShow {
 protected:
  struct Outcome {
    int status;
    std::string errors;
  };
  // Runs with the options as given (no trace unless they ask for one).
  Outcome capture(CaptureOptions options) {
    options.directory = show.path();
    if (!options.seed) options.seed = 1234;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = run_capture(options);
    ::testing::internal::GetCapturedStdout();
    return {status, ::testing::internal::GetCapturedStderr()};
  }
  // Every name in the directory, hidden ones (temporaries) included.
  static std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CaptureOutputs, AnOutputThatCannotBeWrittenIsNamedAndTheOthersAreNotLeft) {
  struct Case {
    const char* what;
    void (*set)(CaptureOptions&, const std::string&);
  };
  const Case cases[] = {
      {"trace", [](CaptureOptions& o, const std::string& p) { o.trace_path = p; }},
      {"wav", [](CaptureOptions& o, const std::string& p) { o.wav_path = p; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureOptions options;
    options.key_at_seconds = 1.0;
    options.trace_path = (out / "trace.txt").string();
    options.wav_path = (out / "music.wav").string();
    c.set(options, "/dev/full");
    auto result = capture(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "demo3-capture: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(names_in(out.path()), std::vector<std::string>{});
  }
}

TEST_F(CaptureOutputs, AFrameDumpThatCannotBeWrittenWholeLeavesNoneOfItsFiles) {
  // Every file this process writes stops at 10000 bytes, as on a nearly full disk.
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit{10000, old_limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  CaptureOptions options;
  options.frames = 5;
  options.dump_frame = 5;
  options.dump_dir = out / "frames";
  auto result = capture(options);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors.rfind("demo3-capture: cannot write " + (out / "frames" / "frame-5.").string(), 0),
            0u)
      << result.errors;
  EXPECT_EQ(names_in(out / "frames"), std::vector<std::string>{});
}

TEST_F(CaptureOutputs, AFailedCaptureLeavesTheFilesItWouldReplaceAsTheyWere) {
  testing::write_file(out / "trace.txt", {'o', 'l', 'd'});
  CaptureOptions options;
  options.key_at_seconds = 1.0;
  options.trace_path = (out / "trace.txt").string();
  options.wav_path = "/dev/full";
  EXPECT_EQ(capture(options).status, 1);
  EXPECT_EQ(slurp(out / "trace.txt"), "old");
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"trace.txt"});
}

TEST_F(CaptureOutputs, AnOutputNamingAnInputIsRefusedBeforeAnythingIsWritten) {
  std::filesystem::create_symlink(show / "EARTH.PCX", out / "link.mp4");
  std::filesystem::create_directory(out / "frames");
  std::filesystem::create_symlink(show / "TEDDY2.PCX", out / "frames" / "frame-3.raw");
  struct Case {
    std::string trace, wav, video;
    std::filesystem::path dump_dir;
    std::string refused;
  };
  const Case cases[] = {
      {(show / "compomu6.it").string(), "", "", "", "compomu6.it"},
      {"", (show / "KIVI.PCX").string(), "", "", "KIVI.PCX"},
      // The show would take a new file of another spelling for the picture.
      {(show / "teddy1.pcx").string(), "", "", "", "TEDDY1.PCX"},
      {"", "", (out / "link.mp4").string(), "", "EARTH.PCX"},
      {"", "", "", out / "frames", "TEDDY2.PCX"},
  };
  auto before = slurp(show / "TEDDY2.PCX");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    CaptureOptions options;
    options.trace_path = c.trace;
    options.wav_path = c.wav;
    options.video_path = c.video;
    if (!c.dump_dir.empty()) {
      options.dump_frame = 3;
      options.dump_dir = c.dump_dir;
    }
    auto result = capture(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("it is the show's " + c.refused + "\n"), std::string::npos) << result.errors;
    EXPECT_EQ(names_in(show.path()),
              (std::vector<std::string>{"EARTH.PCX", "ERROR.PCX", "FONTMAP.PCX", "KIVI.PCX", "TEDDY1.PCX",
                                        "TEDDY2.PCX", "TEDDY3.PCX", "compomu6.it"}));
  }
  EXPECT_EQ(slurp(show / "TEDDY2.PCX"), before);
}

TEST_F(CaptureOutputs, TwoOutputsNamingOneFileAreRefused) {
  CaptureOptions options;
  options.trace_path = (out / "same").string();
  options.wav_path = (out / "same").string();
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("will not write " + options.wav_path + " twice"), std::string::npos)
      << result.errors;
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{});
}

TEST_F(CaptureOutputs, AShowThatNeverEndsIsStoppedAtTheCapWithItsFilesWhole) {
  testing::ModFixture song = testing::straight_song(10, 1);
  song.restart_position = 2;
  write_show(song);
  CaptureOptions options;
  options.max_seconds = 20;
  options.trace_path = (out / "trace.txt").string();
  options.wav_path = (out / "music.wav").string();
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.errors,
      "demo3-capture: the show had not ended after 20 s of virtual time (--max-time); it was stopped as by a "
      "key\n");
  // The exit path ran whole after the stop.
  auto trace = testing::lines_of(slurp(out / "trace.txt"));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "key"), 1);
  EXPECT_EQ(trace.back(), "mode 3");
  auto wav = slurp(out / "music.wav");
  ASSERT_GT(wav.size(), 44u);
  double seconds = static_cast<double>(wav.size() - 44) / (48000 * 4);
  EXPECT_NEAR(seconds, 20 + 1.26 + 63 / 70.086, 0.05);
}

TEST_F(CaptureOutputs, AWavCapLongerThanAWavCanHoldIsRefused) {
  CaptureOptions options;
  options.wav_path = (out / "music.wav").string();
  options.max_seconds = 30000;
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "demo3-capture: a WAV file holds at most 22309 s of this sound: give a shorter --max-time\n");
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{});
}

TEST_F(CaptureOutputs, AFrameThatIsNeverPresentedIsReported) {
  CaptureOptions options;
  options.frames = 10;
  options.dump_frame = 2000;
  options.dump_dir = out / "frames";
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "demo3-capture: no frame 2000 to dump: the show presented 10\n");
}

TEST_F(CaptureOutputs, AStopRequestEndsTheShowAsAKey) {
  std::atomic<bool> stop{true};
  CaptureOptions options;
  options.stop_request = &stop;
  options.trace_path = (out / "trace.txt").string();
  EXPECT_EQ(capture(options).status, 0);
  auto trace = testing::lines_of(slurp(out / "trace.txt"));
  auto key = std::find(trace.begin(), trace.end(), "key");
  ASSERT_NE(key, trace.end());
  // The first poll of the loop already sees it.
  EXPECT_EQ(std::count_if(trace.begin(), key, [](const auto& l) { return l.rfind("poll", 0) == 0; }), 1);
  EXPECT_EQ(trace.back(), "mode 3");
}

TEST(WavWriter, SoundPastWhatTheHeaderCanStateIsLeftOutAndReported) {
  testing::TempDir dir;
  WavWriter wav(400);  // 100 stereo frames
  ASSERT_TRUE(wav.open((dir / "a.wav").string(), 48000, 2));
  std::vector<std::int16_t> sound(2 * 60, 7);
  wav.write(sound.data(), 60);
  wav.write(sound.data(), 60);
  EXPECT_FALSE(wav.close());
  EXPECT_EQ(wav.error(), "the sound is longer than a WAV file can hold (4 GiB)");
  auto bytes = slurp(dir / "a.wav");
  ASSERT_EQ(bytes.size(), 444u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[40]) | static_cast<unsigned char>(bytes[41]) << 8, 400);
}

}  // namespace
}  // namespace demo3
