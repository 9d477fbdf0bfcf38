// The shared sound layer: linear volume, status stamped per render step, the loop count, and the
// module checks of the sound library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/common/module_sound_library.h"
#include "platform/common/music_stream.h"
#include "support/mod_fixture.h"
#include "support/temp_dir.h"

namespace demo3 {
namespace {

// Builds the module in memory and loads it, so no song file is needed. A failed load is reported
// with EXPECT because the fatal ASSERT macros work only in functions returning void.
std::unique_ptr<MusicStream> stream_of(const testing::ModFixture& song) {
  auto bytes = testing::make_mod(song);
  std::string error;
  auto player = load_module_with_openmpt(bytes, PlayerSettings{}, error);
  EXPECT_TRUE(player) << error;
  return std::make_unique<MusicStream>(std::move(player), 2);
}

// Takes the samples of both sides together. The root mean square grows in proportion to the
// amplitude, so the ratio of two results is the ratio of the volumes. The list must not be empty,
// as the sum is divided by its size.
double rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (auto s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(MusicStream, VolumeIsLinear) {
  struct Case {
    int volume;
    double ratio;
  };
  for (const Case& c :
       {Case{32, 0.5}, Case{16, 0.25}, Case{63, 63.0 / 64}, Case{1, 1.0 / 64}, Case{0, 0.0}}) {
    // Both streams are new for each case, so they play the same second of the song from its start
    // and differ only in volume.
    auto full = stream_of(testing::straight_song(4, 6));
    auto scaled = stream_of(testing::straight_song(4, 6));
    scaled->set_volume(c.volume);
    std::vector<std::int16_t> a(48000 * 2), b(48000 * 2);
    full->render(a.data(), 48000);
    scaled->render(b.data(), 48000);
    // The margin is 2 percent of the full level, plus one for rounding to whole samples. With a
    // full level of 5000, volume 32 may give 2399 to 2601.
    EXPECT_NEAR(rms(b), rms(a) * c.ratio, rms(a) * 0.02 + 1) << "volume " << c.volume;
  }
}

TEST(MusicStream, StatusFollowsTheFrameAsked) {
  // One tick per row at 125 BPM: a row is 20 ms, 960 frames at 48 kHz.
  auto stream = stream_of(testing::straight_song(4, 1));
  std::vector<std::int16_t> buffer(48000 * 2);
  stream->render(buffer.data(), 48000);
  EXPECT_EQ(stream->rendered_frames(), 48000);
  struct Case {
    std::int64_t frame;
    std::uint32_t row;
  };
  // The status is stamped per render step, so a new row is asked for 64 frames after its edge, not
  // right on it. One second holds 50 rows, which makes row 49 the last: 47999 / 960 is just under
  // 50.
  for (const Case& c :
       {Case{0, 0}, Case{959, 0}, Case{960 + 64, 1}, Case{960 * 10 + 64, 10}, Case{47999, 49}}) {
    EXPECT_EQ(stream->status_at(c.frame).row, c.row) << "frame " << c.frame;
  }
  // Frames not rendered yet answer with the newest status.
  EXPECT_EQ(stream->status_at(1'000'000).row, 49u);
  EXPECT_EQ(stream->status_at(0).syncinfo, -1);
}

TEST(MusicStream, NextChangeIsTheFirstFrameWithAnotherStatus) {
  auto stream = stream_of(testing::straight_song(2, 1));
  std::vector<std::int16_t> buffer(4800 * 2);
  for (int i = 0; i < 30; ++i) stream->render(buffer.data(), 4800);  // 3 s: past the song's loop
  auto differs = [&](std::int64_t a, std::int64_t b) {
    PlayStatus x = stream->status_at(a), y = stream->status_at(b);
    return x.position != y.position || x.row != y.row || x.loop_count != y.loop_count;
  };
  int changes = 0;
  // Stopping two rows before the end keeps the next change inside the 144000 rendered frames. The
  // step of 317 does not divide 960, so the starting points fall at varying places within a row.
  for (std::int64_t frame = 0; frame < 144000 - 2 * 960; frame += 317) {
    std::int64_t change = stream->next_change_after(frame);
    ASSERT_GT(change, frame);
    ASSERT_LT(change, frame + 2 * 960) << "a row lasts 960 frames";
    for (std::int64_t between = frame; between < change; between += 64) ASSERT_FALSE(differs(frame, between));
    ASSERT_TRUE(differs(frame, change))
        << "from frame " << frame << " to " << change << ", rendered " << stream->rendered_frames();
    ++changes;
  }
  // This counts starting frames that passed, not separate rows: the loop makes 449 rounds, while
  // 144000 frames hold 150 rows.
  EXPECT_GT(changes, 400);
  // Beyond what is rendered the status may change at the first frame not rendered.
  EXPECT_EQ(stream->next_change_after(stream->rendered_frames() - 1), stream->rendered_frames());
}

TEST(MusicStream, LoopCountGrowsEachTimeTheSongRestarts) {
  // Two orders of 64 rows at one tick a row: the song lasts 2.56 s.
  auto stream = stream_of(testing::straight_song(2, 1));
  std::vector<std::int16_t> buffer(4800 * 2);
  // 6 s / 2.56 s is 2.34, so the song has restarted twice, at 2.56 s and 5.12 s. Four seconds
  // before the end is 2 s, still in the first pass, so the stream must keep old statuses that
  // long.
  for (int i = 0; i < 60; ++i) stream->render(buffer.data(), 4800);  // 6 s
  PlayStatus now = stream->status_at(stream->rendered_frames());
  EXPECT_EQ(now.loop_count, 2u);
  EXPECT_EQ(stream->status_at(stream->rendered_frames() - 48000 * 4).loop_count, 0u);
}

TEST(ModuleSoundLibrary, RefusesAModuleWithMoreChannelsThanOpen) {
  testing::TempDir dir;
  testing::write_file(dir / "song.mod", testing::make_mod(testing::straight_song(2, 6)));

  // Accepts every call and plays nothing, so the test needs no sound device. Its clock stays at
  // frame 0.
  class NullOutput : public AudioOutput {
   public:
    bool open(PlayerSettings&, std::string&) override { return true; }
    bool start(std::string&) override { return true; }
    void attach(MusicStream*) override {}
    std::int64_t frame_now() override { return 0; }
    void stop() override {}
    void close() override {}
  };

  class Library : public ModuleSoundLibrary {
   public:
    using ModuleSoundLibrary::ModuleSoundLibrary;
    bool MIDASdetectSoundCard() override {
      choose_output(std::make_unique<NullOutput>());
      return true;
    }
    // Configuring picks the same silent output as detecting, so neither way reaches real hardware.
    bool MIDASconfig() override { return MIDASdetectSoundCard(); }
    std::uint32_t MIDASgetDisplayRefreshRate() override { return 0; }
  } library(dir.path());
  library.MIDASstartup();
  library.MIDASdetectSoundCard();
  ASSERT_TRUE(library.MIDASinit());
  ASSERT_TRUE(library.MIDASstartBackgroundPlay(0));
  ASSERT_TRUE(library.MIDASopenChannels(2));
  // The file was written as song.mod, so the refusal about channels also shows that it was found
  // despite the letter case.
  EXPECT_FALSE(library.MIDASloadModule("SONG.MOD"));
  EXPECT_EQ(library.MIDASgetErrorMessage(library.MIDASgetLastError()),
            "module \"SONG.MOD\" needs 4 channels, only 2 are open");
  // Opening again replaces the count of 2, and the module refused before now loads.
  ASSERT_TRUE(library.MIDASopenChannels(17));
  EXPECT_TRUE(library.MIDASloadModule("SONG.MOD"));
  EXPECT_EQ(library.MIDASplayModule(true), 1);
  PlayStatus status;
  // Playing returned handle 1, so a status is given for 1 and refused for 2.
  EXPECT_FALSE(library.MIDASgetPlayStatus(2, status));
  EXPECT_TRUE(library.MIDASgetPlayStatus(1, status));
}

}  // namespace
}  // namespace demo3
