// The capture's outputs are whole or absent: write failures named with status 1, nothing under the
// asked-for name until every output is complete and then all of them at once, devices and links never
// removed, the show's own files and two names for one file refused, a failed show leaving older files
// alone, and a show that never ends stopped by the virtual-time cap.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>

#include "platform/offline/capture.h"
#include "platform/offline/output_file.h"
#include "platform/offline/wav_writer.h"
#include "support/capture_show.h"

namespace demo3 {
namespace {

using testing::slurp;

// Runs captures that are bound to fail, be refused or be stopped, and judges them by exit status,
// by the text on standard error and by what is left on disk. The fixture's capture() points the
// options at the fixture's show and hands back status and errors; names_in() then lists a
// directory, so a leftover temporary shows up as an extra name. Failures are provoked with
// /dev/full, a file size limit, links and removed inputs. The tests of OutputFiles and WavWriter
// run no show and drive those classes directly, to fail at one chosen step.
class CaptureOutputs : public testing::CaptureShow {
 protected:
  struct Outcome {
    int status;
    std::string errors;
  };
  // Runs with the options as given (no trace unless they ask for one).
  Outcome capture(CaptureOptions options) {
    options.directory = show.path();
    // A case that gives no seed gets a fixed one, so that two runs do not differ by chance.
    if (!options.seed) options.seed = 1234;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Both streams are captured around this call and both captures are ended after it, since
    // googletest allows only one capture of a stream at a time. The console text is dropped; only
    // the errors are returned.
    int status = run_capture(options);
    ::testing::internal::GetCapturedStdout();
    return {status, ::testing::internal::GetCapturedStderr()};
  }
  // Every name in the directory, hidden ones (temporaries) included.
  static std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      names.push_back(entry.path().filename());
    // A directory iterator gives names in no set order, so they are sorted to be compared with
    // literal lists. Upper case sorts before lower case, which puts compomu6.it after the
    // pictures.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CaptureOutputs, AnOutputThatCannotBeWrittenIsNamedAndTheOthersAreNotLeft) {
  struct Case {
    const char* what;
    // A plain function pointer is enough here because the lambdas below capture nothing.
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
    // Replaces one of the two good paths set above. The other output can still be written, and the
    // empty directory checked below shows that it was withdrawn.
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
  // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
  // process could not raise it again afterwards. Writing past the soft limit raises SIGXFSZ, which
  // by default ends the process; with the signal ignored, the write fails with an error instead.
  rlimit limit{10000, old_limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  CaptureOptions options;
  // The show stops at the very frame to be dumped. Its raw file alone would take 64000 bytes, well
  // over the 10000 allowed.
  options.frames = 5;
  options.dump_frame = 5;
  options.dump_dir = out / "frames";
  auto result = capture(options);
  // The limit holds for the whole process, so it is lifted before the checks and before later
  // tests write their files.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  // Only the start of the message is compared: which of the dump's files fails first, and the
  // system's reason, are left open.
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
  // The trace itself can be written without trouble. It must still not replace the old one,
  // because another output of the same run fails.
  options.wav_path = "/dev/full";
  EXPECT_EQ(capture(options).status, 1);
  EXPECT_EQ(slurp(out / "trace.txt"), "old");
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"trace.txt"});
}

TEST_F(CaptureOutputs, AnOutputNamingAnInputIsRefusedBeforeAnythingIsWritten) {
  // The output's own name says nothing of the show here; the input is found only by following the
  // link.
  std::filesystem::create_symlink(show / "EARTH.PCX", out / "link.mp4");
  std::filesystem::create_directory(out / "frames");
  // The dump is asked for as a directory and a frame number, so the clash lies in a name the
  // capture makes up itself: frame 3 gives frame-3.raw.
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
  // This picture is the target of the link in the dump directory. Opening frame-3.raw for writing
  // would empty it while leaving the directory listing the same, so its contents are compared as
  // well.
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
    // The full list shows that no input went missing, no temporary stayed behind and no teddy1.pcx
    // was made beside TEDDY1.PCX.
    EXPECT_EQ(names_in(show.path()),
              (std::vector<std::string>{"EARTH.PCX", "ERROR.PCX", "FONTMAP.PCX", "KIVI.PCX", "TEDDY1.PCX",
                                        "TEDDY2.PCX", "TEDDY3.PCX", "compomu6.it"}));
  }
  EXPECT_EQ(slurp(show / "TEDDY2.PCX"), before);
}

// Relative names are taken from the current directory, which the cases set.
class InDirectory {
 public:
  // The old directory is stored before the change, since the current directory belongs to the
  // whole process and the destructor must put it back, even when an ASSERT leaves the test early.
  explicit InDirectory(const std::filesystem::path& directory) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~InDirectory() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

TEST_F(CaptureOutputs, TwoOutputsNamingOneFileAreRefused) {
  std::filesystem::create_directory(out / "sub");
  std::filesystem::create_symlink("new.txt", out / "link");  // to a file not there yet
  const std::string absolute = (out / "y").string();
  struct Case {
    std::string trace, wav;
    long long dump_frame;
    std::string second;  // the name the message refuses
  };
  // Comparing the names as text would catch only the first pair. The others meet only once "./"
  // and ".." are resolved, the current directory is put in front, or a link is followed to a
  // target that does not exist yet. A dump_frame of -1 means no dump. The last case sets no dump
  // directory, and the refused name shows that the current one is used.
  const Case cases[] = {
      {"same", "same", -1, "same"},
      {"x", "./x", -1, "./x"},
      {"y", absolute, -1, absolute},
      {"sub/../z", "z", -1, "z"},
      {"link", "new.txt", -1, "new.txt"},
      // The frame dump's three files are outputs too.
      {"frame-5.png", "", 5, "./frame-5.png"},
  };
  InDirectory in_out(out.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trace + " and " + c.second);
    CaptureOptions options;
    options.frames = 10;
    options.trace_path = c.trace;
    options.wav_path = c.wav;
    options.dump_frame = c.dump_frame;
    auto result = capture(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("will not write " + c.second + " twice"), std::string::npos)
        << result.errors;
    // The link is still there and new.txt is not, so nothing was written through it either.
    EXPECT_EQ(names_in(out.path()), (std::vector<std::string>{"link", "sub"}));
  }
}

TEST_F(CaptureOutputs, ADeviceOrLinkThatCannotBeWrittenIsLeftInPlace) {
  // libpng's own file writing removed the path it failed on, and named no reason.
  std::filesystem::create_directory(out / "frames");
  std::filesystem::create_symlink("/dev/full", out / "frames" / "frame-5.png");
  for (const char* name : {"sheet.png", "trace.txt", "music.wav"})
    std::filesystem::create_symlink("/dev/full", out / name);
  struct Case {
    const char* what;
    std::filesystem::path link;
    void (*set)(CaptureOptions&, const std::string&);
  };
  const Case cases[] = {
      {"contact sheet", out / "sheet.png",
       [](CaptureOptions& o, const std::string& p) { o.contact_sheet_path = p; }},
      {"frame dump", out / "frames" / "frame-5.png",
       [](CaptureOptions& o, const std::string& p) {
         // The dump takes no file name, so the link's directory is handed over and the frame
         // number must match the link's name, frame-5.png.
         o.dump_frame = 5;
         o.dump_dir = std::filesystem::path(p).parent_path();
       }},
      {"trace", out / "trace.txt", [](CaptureOptions& o, const std::string& p) { o.trace_path = p; }},
      {"wav", out / "music.wav", [](CaptureOptions& o, const std::string& p) { o.wav_path = p; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureOptions options;
    options.frames = 10;
    c.set(options, c.link.string());
    auto result = capture(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "demo3-capture: cannot write " + c.link.string() + ": No space left on device\n");
    // Putting a finished temporary in place by renaming would replace the link with an ordinary
    // file. The link must survive and still point to the device.
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    EXPECT_EQ(std::filesystem::read_symlink(c.link), "/dev/full");
  }
  // The dump's .raw and .pal files have ordinary names and could be written, but they may not stay
  // when the .png fails.
  EXPECT_EQ(names_in(out / "frames"), std::vector<std::string>{"frame-5.png"});
}

TEST_F(CaptureOutputs, AShowThatFailsLeavesTheOlderFilesAsTheyWere) {
  // Kept in sorted order, because it is compared directly with what names_in() returns.
  const std::vector<std::string> older = {"music.wav", "sheet.png", "show.mkv", "trace.txt"};
  struct Case {
    const char* missing;
    std::string says;
  };
  const Case cases[] = {
      {"compomu6.it",
       "demo3-capture: cannot read module \"compomu6.it\": no such file in the current directory\n"},
      // Missed only at position 20, long after every output has been written to.
      {"TEDDY1.PCX", "demo3-capture: cannot read \"TEDDY1.PCX\": no such file in the current directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    // Puts back the module removed in the first round; otherwise the second round would fail on
    // the module and never get as far as the missing picture.
    write_show(testing::straight_song(31, 1));
    std::filesystem::remove(show / c.missing);
    for (const auto& name : older) testing::write_file(out / name, {'o', 'l', 'd'});
    CaptureOptions options;
    options.trace_path = (out / "trace.txt").string();
    options.wav_path = (out / "music.wav").string();
    options.video_path = (out / "show.mkv").string();
    options.video.size = Size{320, 200};
    options.contact_sheet_path = (out / "sheet.png").string();
    auto result = capture(options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, c.says);
    EXPECT_EQ(names_in(out.path()), older);
    for (const auto& name : older) EXPECT_EQ(slurp(out / name), "old") << name;
  }
}

TEST(OutputFiles, AllArePutInPlaceOrNone) {
  testing::TempDir dir;
  // The stream is a temporary, so the text is flushed and the file closed by the time put()
  // returns.
  auto put = [](const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; };
  put(dir / "a.txt", "old a");
  put(dir / "b.txt", "old b");
  std::string error;
  {
    OutputFiles outputs;
    OutputFile* last = nullptr;
    for (const char* name : {"a.txt", "new.txt", "b.txt"}) {
      last = outputs.add(dir / name, error);
      ASSERT_NE(last, nullptr) << error;
      // The new text goes to the path the output hands out, not to the asked-for name, which keeps
      // its old contents until the commit.
      put(last->path(), "new");
    }
    // The last one cannot be put in place, after the first two have been.
    std::filesystem::remove(last->path());
    // Undoing the first two steps takes different work: a.txt must get its old contents back,
    // while new.txt had no older file and must disappear.
    EXPECT_FALSE(outputs.commit_all(error));
    EXPECT_EQ(error, "cannot write " + (dir / "b.txt").string() + ": No such file or directory");
  }
  EXPECT_EQ(slurp(dir / "a.txt"), "old a");
  EXPECT_EQ(slurp(dir / "b.txt"), "old b");
  // Listed after the block has ended, so the destructor of the first OutputFiles has run and no
  // temporary or saved copy may remain.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"}));

  OutputFiles outputs;
  for (const char* name : {"a.txt", "new.txt"}) put(outputs.add(dir / name, error)->path(), "new");
  EXPECT_TRUE(outputs.commit_all(error)) << error;
  EXPECT_EQ(slurp(dir / "a.txt"), "new");
  EXPECT_EQ(slurp(dir / "new.txt"), "new");
  // a.txt, b.txt and new.txt: a successful commit leaves no extra names either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST_F(CaptureOutputs, AShowThatNeverEndsIsStoppedAtTheCapWithItsFilesWhole) {
  testing::ModFixture song = testing::straight_song(10, 1);
  // After its tenth position the song returns to position 2, so it never reaches position 29,
  // where the show would end by itself.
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
  // The header takes 44 bytes, and a second of sound is 48000 frames of two 16-bit samples, 192000
  // bytes.
  double seconds = static_cast<double>(wav.size() - 44) / (48000 * 4);
  // 20 s up to the cap, 63 volume steps of 20 ms (1.26 s) and 63 retraces at 70.086 Hz (0.90 s)
  // make about 22.16 s.
  EXPECT_NEAR(seconds, 20 + 1.26 + 63 / 70.086, 0.05);
}

TEST_F(CaptureOutputs, AWavCapLongerThanAWavCanHoldIsRefused) {
  CaptureOptions options;
  options.wav_path = (out / "music.wav").string();
  // At 192000 bytes a second this would need 5.76 billion bytes, while a 32-bit length ends at
  // about 4.29 billion, or some 22369 s. The refusal comes from the cap alone, before any sound is
  // made.
  options.max_seconds = 30000;
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "demo3-capture: a WAV file holds at most 22309 s of this sound: give a shorter --max-time\n");
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{});
}

TEST_F(CaptureOutputs, AFrameThatIsNeverPresentedIsReportedAndNothingIsReplaced) {
  testing::write_file(out / "trace.txt", {'o', 'l', 'd'});
  CaptureOptions options;
  options.frames = 10;
  // The show is stopped after 10 frames, so frame 2000 cannot come. That is known only at the end,
  // when the trace is already complete, and the old trace must still stay.
  options.dump_frame = 2000;
  options.dump_dir = out / "frames";
  options.trace_path = (out / "trace.txt").string();
  auto result = capture(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "demo3-capture: no frame 2000 to dump: the show presented 10\n");
  EXPECT_EQ(slurp(out / "trace.txt"), "old");
}

TEST_F(CaptureOutputs, AStopRequestEndsTheShowAsAKey) {
  std::atomic<bool> stop{true};
  CaptureOptions options;
  options.stop_request = &stop;
  options.trace_path = (out / "trace.txt").string();
  // Unlike the time cap, a requested stop counts as success, and the trace is put in place.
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
  std::string error;
  ASSERT_TRUE(wav.open((dir / "a.wav").string(), 48000, 2, 0, error)) << error;
  std::vector<std::int16_t> sound(2 * 60, 7);
  wav.write(sound.data(), 60);
  // The first call takes 240 of the 400 bytes, so only 40 of these 60 frames fit. The file keeps
  // those 160 bytes and the rest is dropped.
  wav.write(sound.data(), 60);
  EXPECT_FALSE(wav.close(error));
  EXPECT_EQ(error, "the sound is longer than a WAV file can hold (4 GiB)");
  auto bytes = slurp(dir / "a.wav");
  ASSERT_EQ(bytes.size(), 444u);
  // The length 400 is stored low byte first as 0x90, 0x01. Without the casts 0x90 could be
  // sign-extended and spoil the result.
  EXPECT_EQ(static_cast<unsigned char>(bytes[40]) | static_cast<unsigned char>(bytes[41]) << 8, 400);
}

TEST(WavWriter, AStreamStatesTheLengthGivenInAdvance) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  WavWriter wav;
  std::string error;
  // Opening the pipe by its /dev/fd name gives the writer a descriptor of its own, so the test's
  // write end can be closed next. The 400 is the length in bytes of the sound to come.
  ASSERT_TRUE(wav.open("/dev/fd/" + std::to_string(pipe_ends[1]), 48000, 2, 400, error)) << error;
  ::close(pipe_ends[1]);
  std::vector<std::int16_t> sound(2 * 100, 7);
  // The count is in stereo frames: 100 frames are 200 samples, or 400 bytes. With the header that
  // is little enough for the pipe to hold before anyone reads.
  wav.write(sound.data(), 100);
  // No going back to the header, and no failure for it.
  EXPECT_TRUE(wav.close(error)) << error;
  std::string bytes(1000, '\0');
  bytes.resize(static_cast<std::size_t>(read(pipe_ends[0], bytes.data(), bytes.size())));
  ::close(pipe_ends[0]);
  ASSERT_EQ(bytes.size(), 444u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  auto le32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    // Goes from the highest byte down: 90 01 00 00 gives 0, 0, 1 and then 0x190, which is 400.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  // The RIFF length leaves out its own first 8 bytes: 444 - 8 = 436.
  EXPECT_EQ(le32(4), 436u);
  EXPECT_EQ(le32(40), 400u);
}

}  // namespace
}  // namespace demo3
