// The offline capture end to end on a small module: determinism, the trace's format and clock,
// stopping by frames or by a virtual key time, frame dumps, the WAV, and a song that loops early.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <utility>

#include "platform/common/locale_charset.h"
#include "platform/offline/capture.h"
#include "platform/offline/trace.h"
#include "support/capture_show.h"

namespace demo3 {
namespace {

using Capture = testing::CaptureShow;
using testing::slurp;

// Runs the capture on a small show and reads its trace as a list of text lines, one event each, in
// the order they happened. Tests find a turning point such as the "key" line, then count or
// compare the events on either side of it. Since the clock is virtual, expected counts and lengths
// follow from three figures: 64 rows of 20 ms to a position, 70.086 retraces a second and 63 fade
// steps. The later tests remove or replace input files and compare the messages on the console and
// on standard error.
long count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  // Searching backwards from index 0 can match only at the start of the line, so this is a prefix
  // test. The prefix "wait 20" would also count a line such as "wait 200".
  return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
}

TEST_F(Capture, SameSeedSameTraceFramesAndSound) {
  CaptureOptions options;
  options.wav_path = (out / "a.wav").string();
  options.dump_frame = 300;
  options.dump_dir = out / "a";
  auto first = run(options, "a.txt");
  // The second run gets its own names, so both sets of files exist side by side for the
  // comparison.
  options.wav_path = (out / "b.wav").string();
  options.dump_dir = out / "b";
  auto second = run(options, "b.txt");
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(slurp(out / "a.wav"), slurp(out / "b.wav"));
  EXPECT_EQ(slurp(out / "a" / "frame-300.raw"), slurp(out / "b" / "frame-300.raw"));
  EXPECT_EQ(slurp(out / "a" / "frame-300.png"), slurp(out / "b" / "frame-300.png"));

  CaptureOptions other;
  other.seed = 1235;
  EXPECT_NE(run(other, "c.txt").trace, first.trace);
}

TEST_F(Capture, TraceIsTheSameWhetherTheMusicIsKeptOrNot) {
  // Without a WAV or video nobody hears the mixing, so it may be cheaper; the song's positions may
  // not move.
  CaptureOptions heard;
  heard.wav_path = (out / "music.wav").string();
  auto with_music = run(heard, "heard.txt");
  auto without = run({}, "unheard.txt");
  ASSERT_EQ(with_music.status, 0);
  EXPECT_EQ(with_music.trace, without.trace);
}

TEST_F(Capture, TraceHasOnlyTheKnownEvents) {
  auto result = run({});
  ASSERT_EQ(result.status, 0);
  ASSERT_FALSE(result.trace.empty());
  EXPECT_EQ(result.trace.front(), "seed 1234");
  const std::regex event(
      "poll \\d+ \\d+ \\d+|key|mode (19|3)|setpal [0-9a-f]{8}|present [0-9a-f]{8}|waitsync|volume \\d+|wait "
      "\\d+");
  // Starts at 1 because the seed line was checked above and is not among the events. The whole
  // line must match, so trailing text would fail too.
  for (std::size_t i = 1; i < result.trace.size(); ++i) {
    EXPECT_TRUE(std::regex_match(result.trace[i], event)) << "line " << i + 1 << ": " << result.trace[i];
  }
  // The normal end: reached position 29 with no key, then the music and palette fades.
  EXPECT_EQ(count_prefix(result.trace, "key"), 0);
  EXPECT_EQ(count_prefix(result.trace, "volume"), 63);
  EXPECT_EQ(count_prefix(result.trace, "wait 20"), 63);
  EXPECT_EQ(result.trace.back(), "mode 3");
  EXPECT_NE(result.console.find("!@#$%^&*()_+...ENd\n"), std::string::npos);
}

TEST_F(Capture, IdlePositionsPollOncePerRetrace) {
  auto result = run({});
  // Position 27 lasts 1.28 s; every poll there follows a poll with nothing presented.
  long polls = count_prefix(result.trace, "poll 27 ");
  // 1.28 s at 70.086 retraces a second is 89.7, and one poll either way is allowed for where the
  // position begins within a retrace.
  EXPECT_GE(polls, 89);
  EXPECT_LE(polls, 91);
}

TEST_F(Capture, PollsAnswerForTheVirtualTime) {
  auto result = run({});
  // Rows last 20 ms: at an idle position the row moves on by 1 every 1.4 retraces or so.
  std::vector<int> rows;
  for (const auto& line : result.trace) {
    // The row is the last number of the line, taken from behind the last space. The space after 26
    // in the prefix keeps longer numbers out.
    if (line.rfind("poll 26 ", 0) == 0) rows.push_back(std::stoi(line.substr(line.rfind(' ') + 1)));
  }
  // Also guards front() and back(), which may not be called on an empty vector.
  ASSERT_GE(rows.size(), 80u);
  EXPECT_LE(rows.front(), 1);
  EXPECT_GE(rows.back(), 62);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i], rows[i - 1]);
    // A retrace lasts about 14.3 ms, less than a 20 ms row, so two polls in a row can never be
    // more than one row apart. A larger step would mean that a poll was answered for a later time.
    EXPECT_LE(rows[i] - rows[i - 1], 1);
  }
}

TEST_F(Capture, FramesLimitEndsLikeAKey) {
  CaptureOptions options;
  options.frames = 10;
  auto result = run(options);
  EXPECT_EQ(result.status, 0);
  auto key = std::find(result.trace.begin(), result.trace.end(), "key");
  ASSERT_NE(key, result.trace.end());
  // The braces build a new vector from the range before the key. Exactly ten presents there show
  // that the limit acts right after the tenth frame.
  EXPECT_EQ(count_prefix({result.trace.begin(), key}, "present"), 10);
  // The limit does not cut the show off: the whole music fade still follows.
  EXPECT_EQ(count_prefix({key, result.trace.end()}, "volume"), 63);
}

TEST_F(Capture, KeyAtAVirtualTime) {
  CaptureOptions options;
  options.key_at_seconds = 2.0;
  auto result = run(options);
  auto key = std::find(result.trace.begin(), result.trace.end(), "key");
  ASSERT_NE(key, result.trace.end());
  // 2.0 s is order 1 (from 1.28 s), row 36.
  auto last_poll = std::find_if(std::make_reverse_iterator(key), result.trace.rend(),
                                [](const auto& l) { return l.rfind("poll", 0) == 0; });
  // The search runs backwards from the line just before the key, so it finds the last answer the
  // show got before it was stopped. The guard is needed before the iterator is read.
  ASSERT_NE(last_poll, result.trace.rend());
  EXPECT_EQ(*last_poll, "poll 1 1 36");
}

TEST_F(Capture, DumpedFrameMatchesItsTraceLine) {
  CaptureOptions options;
  options.dump_frame = 5;
  options.dump_dir = out / "frames";
  // The limit falls on the dumped frame itself, which must still be written.
  options.frames = 5;
  auto result = run(options);
  auto raw = slurp(out / "frames" / "frame-5.raw");
  ASSERT_EQ(raw.size(), 64000u);
  EXPECT_EQ(slurp(out / "frames" / "frame-5.pal").size(), 768u);
  std::vector<std::string> presents;
  std::copy_if(result.trace.begin(), result.trace.end(), std::back_inserter(presents),
               [](const auto& l) { return l.rfind("present", 0) == 0; });
  ASSERT_GE(presents.size(), 5u);
  // Frames are counted from 1, so frame 5 is the present line at index 4. The checksum ties the
  // raw file to the very bytes that were presented.
  EXPECT_EQ(presents[4],
            "present " + crc32_hex(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
  auto png = slurp(out / "frames" / "frame-5.png");
  // A PNG signature begins with the byte 0x89; the letters follow it.
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(Capture, WavHoldsTheWholeRenderedMusic) {
  CaptureOptions options;
  options.key_at_seconds = 1.0;
  options.wav_path = (out / "music.wav").string();
  auto result = run(options);
  auto wav = slurp(out / "music.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  auto u32 = [&](std::size_t at) {
    // Each byte is made unsigned before it is widened, as a char of 0x80 or more could otherwise
    // fill the upper bits with ones. WAV numbers are stored low byte first.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
  };
  // In this 44-byte header the sample rate stands at offset 24 and the length of the sound data at
  // offset 40.
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u32(40), wav.size() - 44);
  // A key at 1 s, then 63 waits of 20 ms and a 63-retrace fade: about 3.16 s of music.
  double seconds = static_cast<double>(u32(40)) / (48000 * 4);
  EXPECT_NEAR(seconds, 1.0 + 1.26 + 63 / 70.086, 0.05);
  // The music fades out: the last tenth of a second is far quieter than the first second.
  auto peak = [&](std::size_t from, std::size_t to) {
    int best = 0;
    // Steps through samples of both channels alike. The start must lie on a sample boundary, as 44
    // does, or the two bytes would come from different samples.
    for (std::size_t at = from; at + 1 < to; at += 2) {
      auto v = static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) |
                                         (static_cast<unsigned char>(wav[at + 1]) << 8));
      // Widened to int first, because the size of -32768 does not fit in 16 bits.
      best = std::max(best, std::abs(static_cast<int>(v)));
    }
    return best;
  };
  // At 192000 bytes a second, 19200 bytes are the last tenth of a second and 192000 the first
  // whole one. The end must be less than an eighth as loud.
  EXPECT_LT(peak(wav.size() - 19200, wav.size()) * 8, peak(44, 44 + 192000));
}

TEST_F(Capture, SongThatLoopsBeforePosition29EndsOnlyByAKey) {
  testing::ModFixture song = testing::straight_song(10, 1);
  song.restart_position = 2;
  write_show(song);
  CaptureOptions options;
  // One pass of ten positions takes 12.8 s and each further round from 2 to 9 takes 10.24 s, so by
  // 30 s the song has jumped back twice.
  options.key_at_seconds = 30.0;
  auto result = run(options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(count_prefix(result.trace, "poll 29 "), 0);
  EXPECT_EQ(count_prefix(result.trace, "key"), 1);
  // After order 9 the song goes on at its restart position, not at 0.
  auto first_9 = std::find_if(result.trace.begin(), result.trace.end(),
                              [](const auto& l) { return l.rfind("poll 9 ", 0) == 0; });
  // Looks for the first poll after position 9 that names another position. The space after the 9
  // keeps position 9 apart from any number that begins with 9.
  auto back = std::find_if(first_9, result.trace.end(), [](const auto& l) {
    return l.rfind("poll ", 0) == 0 && l.rfind("poll 9 ", 0) != 0;
  });
  ASSERT_NE(back, result.trace.end());
  EXPECT_EQ(back->substr(0, 7), "poll 2 ");
}

TEST_F(Capture, MissingModuleSaysWhichFileAndWhy) {
  std::filesystem::remove(show / "compomu6.it");
  auto result = run({});
  EXPECT_EQ(result.status, 1);
  const std::string expected_end =
      "Loading: G.R.U.M.B.L Music\n"
      "MIDAS error: cannot read module \"compomu6.it\": no such file in the current directory\n";
  // substr() throws when its start lies past the end, so a console text that is too short must
  // stop the test here.
  ASSERT_GE(result.console.size(), expected_end.size());
  EXPECT_EQ(result.console.substr(result.console.size() - expected_end.size()), expected_end);
}

// The show's own message in the console's charset: "ö" in UTF-8, "o" in ASCII.
TEST_F(Capture, AMissingPictureIsNamedOnALineOfItsOwn) {
  std::filesystem::remove(show / "EARTH.PCX");
  // ANSI_X3.4-1968 is the C library's name for plain ASCII. In the first text the bytes C3 B6 are
  // the UTF-8 form of the letter, and the escape ends at the y because that is no hexadecimal
  // digit.
  for (auto [charset, message] : {std::pair{"UTF-8", "O-ou: Tiedostoa ei l\xC3\xB6ydy!\n"},
                                  std::pair{"ANSI_X3.4-1968", "O-ou: Tiedostoa ei loydy!\n"}}) {
    CaptureOptions options;
    options.console_text = to_charset(charset);
    ::testing::internal::CaptureStderr();
    auto result = run(options);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "demo3-capture: cannot read \"EARTH.PCX\": no such file in the current directory\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(message)) << charset << ": " << result.console;
  }
}

TEST_F(Capture, AModuleThatIsNotAFileIsSaidToBeNone) {
  std::filesystem::remove(show / "compomu6.it");
  std::filesystem::create_directory(show / "compomu6.it");
  auto result = run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.console.find("MIDAS error: cannot read module \"compomu6.it\": not a regular file\n"),
            std::string::npos);
}

TEST_F(Capture, UnreadableModuleIsNamedToo) {
  testing::write_file(show / "compomu6.it", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  auto result = run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.console.find("MIDAS error: cannot load module \"compomu6.it\": "), std::string::npos);
}

TEST_F(Capture, ARefusedModuleIsSaidOnStandardErrorToo) {
  auto twenty_channels = testing::make_mod(testing::straight_song(31, 1));
  // A MOD file names its channel count in four characters at offset 1080, so this turns a valid
  // module into one that asks for 20 channels.
  std::copy_n("20CH", 4, twenty_channels.begin() + 1080);
  struct Case {
    const char* what;
    // One of the lambdas below captures the altered module by reference, which a plain function
    // pointer could not hold.
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"missing", [](const auto& path) { std::filesystem::remove(path); },
       "cannot read module \"compomu6.it\": no such file in the current directory"},
      {"a directory", [](const auto& path) { std::filesystem::create_directory(path); },
       "cannot read module \"compomu6.it\": not a regular file"},
      {"too many channels", [&](const auto& path) { testing::write_file(path, twenty_channels); },
       "module \"compomu6.it\" needs 20 channels, only 17 are open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before left: nothing after the first, an empty directory after the
    // second. remove() accepts both, and does not fail when the name is absent.
    std::filesystem::remove(show / "compomu6.it");
    c.make(show / "compomu6.it");
    ::testing::internal::CaptureStderr();
    auto result = run({});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "demo3-capture: " + c.reason + "\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with("MIDAS error: " + c.reason + "\n")) << result.console;
  }
}

}  // namespace
}  // namespace demo3
