// The emulated retrace and the pacing on it, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/realtime/retrace_pacer.h"
#include "support/manual_pace_clock.h"

namespace demo3 {
namespace {

using std::chrono::nanoseconds;
using ManualClock = testing::ManualPaceClock;

class Pacer : public ::testing::Test {
 protected:
  // Nanoseconds since the pacer's start.
  std::int64_t elapsed() const { return nanoseconds(clock.time - start).count(); }
  void advance(std::int64_t ns) { clock.time += nanoseconds(ns); }

  ManualClock clock;
  SteadyTime start = clock.time;
  RetracePacer pacer{clock};
};

constexpr std::int64_t kTickNs = 14'268'184;  // 1 / 70.086 Hz in nanoseconds, rounded down

TEST_F(Pacer, WaitRetraceReturnsAtTheStartOfTheNextTick) {
  pacer.wait_retrace();
  EXPECT_EQ(elapsed(), kTickNs);
  EXPECT_EQ(pacer.current_tick(), 1);
  // Called right at a tick's start, as during a retrace, it waits a whole tick for the next one.
  pacer.wait_retrace();
  EXPECT_EQ(pacer.current_tick(), 2);
  advance(kTickNs / 2);
  pacer.wait_retrace();
  EXPECT_EQ(pacer.current_tick(), 3);
  EXPECT_EQ(pacer.tick_start(3), clock.time);
}

TEST_F(Pacer, TicksDoNotDrift) {
  for (int i = 0; i < 70086; ++i) pacer.wait_retrace();
  EXPECT_EQ(elapsed(), 1000'000'000'000);  // 70086 ticks are exactly 1000 s
}

TEST_F(Pacer, AtMostOneFrameIsShownPerTick) {
  pacer.before_show();
  pacer.shown(pacer.current_tick());
  EXPECT_TRUE(clock.sleeps.empty()) << "the first frame of a tick is shown at once";
  EXPECT_FALSE(pacer.tick_is_free());

  pacer.before_show();
  pacer.shown(pacer.current_tick());
  EXPECT_EQ(pacer.current_tick(), 1) << "a second frame in the same tick waits for the next";

  advance(kTickNs + kTickNs / 2);  // drawing took longer than a tick
  std::size_t sleeps = clock.sleeps.size();
  EXPECT_TRUE(pacer.tick_is_free());
  pacer.before_show();
  EXPECT_EQ(clock.sleeps.size(), sleeps) << "a frame late for its tick is shown without waiting";
}

TEST_F(Pacer, APresentSlowerThanATickCostsNoFurtherTick) {
  // Frames that each take 1.4 ticks to reach the window, drawn back to back: every one is shown as
  // soon as it is ready, with no wait for a tick boundary after it.
  for (int frame = 0; frame < 10; ++frame) {
    pacer.before_show();
    std::int64_t tick = pacer.current_tick();
    advance(kTickNs * 14 / 10);
    pacer.shown(tick);
  }
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(elapsed(), 10 * (kTickNs * 14 / 10));
}

TEST_F(Pacer, BackToBackFramesRunAtTheRetraceRate) {
  for (int frame = 0; frame < 701; ++frame) {
    pacer.before_show();
    pacer.shown(pacer.current_tick());
  }
  // 701 frames cover 700 tick boundaries: ten seconds whatever the monitor refreshes at.
  EXPECT_EQ(pacer.current_tick(), 700);
  EXPECT_NEAR(static_cast<double>(elapsed()) / 1e9, 700 / 70.086, 1e-6);
}

TEST_F(Pacer, APollAnswersForTheMiddleOfTheNextFramesTimeOnScreen) {
  // {ns into tick 3 when polled, whether tick 3 already showed a frame, answer in ns from tick 3}
  struct Case {
    std::int64_t into_tick;
    bool tick_shown;
    std::int64_t answer;
  };
  for (Case c : {Case{0, true, kTickNs + kTickNs / 2}, Case{kTickNs / 4, true, kTickNs + kTickNs / 2},
                 Case{0, false, kTickNs / 2}, Case{kTickNs / 2, false, kTickNs * 3 / 4}}) {
    ManualClock moved;
    RetracePacer paced{moved};
    SteadyTime tick_3 = moved.time + nanoseconds(3 * kTickNs + 10);
    moved.time = tick_3;
    if (c.tick_shown) paced.shown(paced.current_tick());
    moved.time += nanoseconds(c.into_tick);
    EXPECT_NEAR(static_cast<double>(nanoseconds(paced.next_frame_midpoint() - tick_3).count()),
                static_cast<double>(c.answer), 20)
        << c.into_tick << (c.tick_shown ? " after a frame" : " before any frame");
  }
}

TEST_F(Pacer, APassThatShowsNothingSleepsOneTickBeforeItsNextPoll) {
  pacer.before_poll();
  EXPECT_EQ(elapsed(), 0) << "the first poll does not wait";
  pacer.before_poll();
  EXPECT_EQ(pacer.current_tick(), 1) << "nothing shown since the last poll: one tick of sleep";
  pacer.before_poll();
  EXPECT_EQ(pacer.current_tick(), 2);

  pacer.before_show();
  pacer.shown(pacer.current_tick());
  std::size_t sleeps = clock.sleeps.size();
  pacer.before_poll();
  EXPECT_EQ(clock.sleeps.size(), sleeps) << "a pass that showed a frame polls at once";
}

TEST_F(Pacer, AnIdlePollSleepsUntilATickBeforeTheStatusMayChange) {
  // {change in ticks from now, ticks slept}: a tick or two early, at least one, at most kQuietTicks.
  struct Case {
    double change_in_ticks;
    std::int64_t slept;
  };
  for (Case c : {Case{0.3, 1}, Case{2.2, 1}, Case{3.2, 2}, Case{3.7, 2}, Case{4.2, 3},
                 Case{30, RetracePacer::kQuietTicks}, Case{-5, 1}}) {
    ManualClock moved;
    RetracePacer paced{moved};
    for (int tick = 0; tick < 10; ++tick) paced.before_poll();
    std::int64_t from = paced.current_tick();
    auto change =
        paced.tick_start(from) + nanoseconds(static_cast<std::int64_t>(c.change_in_ticks * kTickNs));
    paced.before_poll(change);
    EXPECT_EQ(paced.current_tick() - from, c.slept) << "change " << c.change_in_ticks << " ticks ahead";
    EXPECT_EQ(moved.time, paced.tick_start(paced.current_tick())) << "it wakes at a tick's start";
  }
}

}  // namespace
}  // namespace demo3
