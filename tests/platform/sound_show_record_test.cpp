// The two runs of a video's capture: what the drawing run reads back from the mixing run's record, in
// order and at the same frames, waiting for it where it is ahead.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/offline/sound_show_record.h"

namespace demo3 {
namespace {

std::uint32_t row_of(const PlayerPosition& where) { return where.row; }

// Positions as the player gives them at each 64-frame step: a new row every 5 steps.
PlayerPosition position_at_step(int step) {
  return {static_cast<std::uint32_t>(step / 40), 0, static_cast<std::uint32_t>(step / 5 % 8)};
}

TEST(SoundShowRecord, TheDrawingRunReadsThePositionsAndLoadsTheMixingRunRecorded) {
  SoundShowRecord record;
  int song = record.loaded({0, {}, 4});
  for (int step = 0; step <= 200; ++step) record.position(song, step * 64, position_at_step(step));
  std::optional<SoundShowRecord::Load> load = record.load(0);
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ(load->error_code, 0);
  EXPECT_EQ(load->channels, 4);
  for (int step : {0, 1, 4, 5, 9, 10, 39, 40, 41, 199, 200}) {
    PlayerPosition where = record.position_at(song, step * 64);
    PlayerPosition expected = position_at_step(step);
    EXPECT_EQ(where.order, expected.order) << step;
    EXPECT_EQ(row_of(where), row_of(expected)) << step;
  }
}

TEST(SoundShowRecord, AFailedLoadIsReadBackWithItsReason) {
  SoundShowRecord record;
  record.loaded({7, "cannot load module \"x\": bad", 0});
  std::optional<SoundShowRecord::Load> load = record.load(0);
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ(load->error_code, 7);
  EXPECT_EQ(load->detail, "cannot load module \"x\": bad");
}

TEST(SoundShowRecord, TheDrawingRunWaitsUntilTheMixingRunGotThere) {
  SoundShowRecord record;
  std::atomic<int> recorded{-1};
  std::thread mixing([&] {
    int song = record.loaded({0, {}, 4});
    for (int step = 0; step <= 100; ++step) {
      if (step % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      recorded = step;
      record.position(song, step * 64, position_at_step(step));
    }
    record.finish();
  });
  ASSERT_TRUE(record.load(0).has_value());
  PlayerPosition where = record.position_at(0, 97 * 64);
  EXPECT_GE(recorded.load(), 97);
  EXPECT_EQ(row_of(where), row_of(position_at_step(97)));
  mixing.join();
}

TEST(SoundShowRecord, AfterTheMixingRunEndsWhatThereIsAnswers) {
  SoundShowRecord record;
  int song = record.loaded({0, {}, 4});
  record.position(song, 0, position_at_step(0));
  record.position(song, 64 * 7, position_at_step(7));
  record.finish();
  EXPECT_EQ(row_of(record.position_at(song, 64 * 1000)), row_of(position_at_step(7)));
  EXPECT_FALSE(record.load(1).has_value());
}

TEST(SoundShowRecord, ASignalIsSeenAtTheSamePollInBothRuns) {
  SoundShowRecord record;
  for (bool signalled : {false, false, false, true, false}) record.key_polled(signalled);
  record.finish();
  // Once seen it stays seen, as the signal's flag stays set.
  for (auto [poll, expected] : {std::pair{0, false}, {2, false}, {3, true}, {4, true}, {9, true}})
    EXPECT_EQ(record.signalled_at(poll), expected) << poll;
}

}  // namespace
}  // namespace demo3
