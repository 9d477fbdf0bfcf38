// The sound system's rules through the recording platform: the order of start-up with its device
// choice and console lines, the poll's status, the volume, the order of shutdown, and which failures
// end the program and leave the library to be closed.
#include "music/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/exit_status.h"
#include "support/fake_platform.h"
#include "support/sound_lines.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

const std::string& kStartLines = testing::kSoundStartLines;

// The fake stands in for both things Music is built from, and Music goes on calling it after
// start-up. It is declared first, so it is built before Music and destroyed after it.
class SoundSystem : public ::testing::Test {
 protected:
  // An argc of 1 is the program name alone, which means no argument was given.
  int start(int argc = 1) { return music.sound_system_init(fake, argc); }

  FakePlatform fake;
  Music music{fake, fake};
};

TEST_F(SoundSystem, StartsInItsFixedOrderAndPlaysTheModule) {
  fake.handle = 5;
  EXPECT_EQ(start(), 0);
  // With no argument and a device detected, no "sound config" appears between start-up and the
  // mode.
  EXPECT_EQ(fake.events,
            (std::vector<std::string>{"sound startup", "mode 3", "sound init", "sound background",
                                      "sound channels", "sound load", "sound play"}));
  EXPECT_EQ(fake.console, kStartLines);
  EXPECT_EQ(fake.loaded_module, "compomu6.it");
  EXPECT_TRUE(music.needs_close());

  // The handle that play answered is the one every later call names.
  music.update_info();
  music.set_volume(40);
  music.sound_system_deinit();
  // One use each for the poll, the volume and the shutdown, all with the 5 set above.
  EXPECT_EQ(fake.handles_used, (std::vector<int>{5, 5, 5}));
}

// The dialog opens when any argument is given, even if detection would succeed, and also when
// detection fails without one. Accepting it (config_ok) lets start-up carry on to the same console
// lines in every case.
TEST_F(SoundSystem, DeviceChoiceFollowsTheArgumentsAndDetection) {
  struct Case {
    const char* name;
    int argc;
    bool detect_ok;
    bool config_shown;
  };
  for (const Case& c : {Case{"no argument, a device found", 1, true, false},
                        Case{"no argument, detection failed", 1, false, true},
                        Case{"an argument", 2, true, true}, Case{"several arguments", 4, true, true}}) {
    SCOPED_TRACE(c.name);
    // A fresh platform and Music per case keep the events and console of one case out of the next.
    FakePlatform platform;
    platform.detect_ok = c.detect_ok;
    platform.config_ok = true;
    Music tried{platform, platform};
    EXPECT_EQ(tried.sound_system_init(platform, c.argc), 0);
    EXPECT_EQ(std::count(platform.events.begin(), platform.events.end(), "sound config"),
              c.config_shown ? 1 : 0);
    EXPECT_EQ(platform.console, kStartLines);
  }
}

TEST_F(SoundSystem, LeavingTheDialogIsNoErrorAndLeavesNothingToClose) {
  // With config_ok false and no config_error set, the dialog counts as left by the user: init
  // returns 1 to its caller instead of ending the program.
  fake.config_ok = false;
  EXPECT_EQ(start(2), 1);
  EXPECT_EQ(fake.console, "User exit! - ZEV\n");
  EXPECT_EQ(fake.events, (std::vector<std::string>{"sound startup", "sound config"}));
  EXPECT_FALSE(music.needs_close());
}

TEST_F(SoundSystem, AnUnknownRefreshRateWarnsBeforeTheFirstLine) {
  // A rate of 0 stands for an unknown one. It only adds the warning, and start-up still succeeds.
  fake.refresh_rate = 0;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(fake.console, "Warning: This is Dos-mode demo... Looks bad under Windows\n" + kStartLines);
}

// A failing call ends the program in text mode with the library's text; nothing after it is called
// and the library is still to be closed.
TEST_F(SoundSystem, EveryFailingStartUpCallEndsTheProgram) {
  struct Case {
    std::string call;
    std::string lines_before;
  };
  // Gives the console text before the named line, since a step's line is printed only after its
  // call has succeeded. A line that is not found would give the whole text, because find then
  // returns npos. "play" expects all the lines, as they are out before that call is made.
  const auto upto = [](const std::string& line) { return kStartLines.substr(0, kStartLines.find(line)); };
  for (const Case& c : {Case{"init", upto("G.R.U.M.B.L loaded.")}, Case{"background", upto("Backgroundplay")},
                        Case{"channels", upto("Channels loaded.")}, Case{"load", upto("Mu6 loaded.")},
                        Case{"play", kStartLines}}) {
    SCOPED_TRACE(c.call);
    FakePlatform platform;
    // Named without the "sound " prefix that the event list puts in front of it.
    platform.failing_call = c.call;
    Music tried{platform, platform};
    const auto end = testing::end_of([&] { tried.sound_system_init(platform, 1); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 1);
    EXPECT_EQ(end->message, "MIDAS error: fake error 7\n");
    EXPECT_EQ(end->screen, MessageScreen::text_mode);
    EXPECT_EQ(platform.console, c.lines_before);
    // The failing call is recorded too, so finding it last proves that no later call followed.
    EXPECT_EQ(platform.events.back(), "sound " + c.call);
    EXPECT_TRUE(tried.needs_close());
  }
}

TEST_F(SoundSystem, AFailingDialogIsASoundError) {
  fake.config_ok = false;
  // The error code is what separates a failed dialog from one the user left: the program ends, the
  // code 11 shows in the message, and the library still needs closing.
  fake.config_error = 11;
  const auto end = testing::end_of([&] { start(2); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->message, "MIDAS error: fake error 11\n");
  EXPECT_EQ(end->screen, MessageScreen::text_mode);
  EXPECT_TRUE(music.needs_close());
  EXPECT_TRUE(fake.console.empty());
}

TEST_F(SoundSystem, PollAnswersThePlayersStatusAndAFailedPollKeepsTheLast) {
  EXPECT_EQ(music.status().position, 0U) << "all 0 before the first poll";
  ASSERT_EQ(start(), 0);
  // Two answers are queued, one per successful poll, each beginning with position, pattern and
  // row.
  fake.statuses = {{7, 3, 21, -1, 0}, {8, 4, 2, 5, 1}};
  // This is a reference, so its fields are checked before the next poll can change what it refers
  // to.
  const PlayStatus& first = music.update_info();
  EXPECT_EQ(first.position, 7U);
  EXPECT_EQ(first.pattern, 3U);
  EXPECT_EQ(first.row, 21U);
  EXPECT_EQ(first.syncinfo, -1);
  EXPECT_EQ(music.update_info().position, 8U);

  // The third poll fails and must answer the second status again: position 8, pattern 4, row 2.
  // The same values stay available through status().
  fake.polls_fail = true;
  const PlayStatus& kept = music.update_info();
  EXPECT_EQ(kept.position, 8U);
  EXPECT_EQ(kept.row, 2U);
  EXPECT_EQ(music.status().pattern, 4U);
  // The failed poll counts as well.
  EXPECT_EQ(fake.polls, 3);
}

TEST_F(SoundSystem, ShutsDownInItsFixedOrderAndIsThenClosed) {
  ASSERT_EQ(start(), 0);
  // Start-up has left its own events and lines in the fake. Clearing them lets the comparisons
  // below cover the shutdown alone.
  fake.events.clear();
  fake.console.clear();
  music.sound_system_deinit();
  EXPECT_EQ(fake.console, testing::kSoundShutdownLines);
  EXPECT_EQ(fake.events,
            (std::vector<std::string>{"sound stop", "sound free", "sound stopbackground", "sound close"}));
  EXPECT_FALSE(music.needs_close());
}

// Even when "close" itself is the call that fails, needs_close() stays true, so the flag drops
// only once the close has succeeded.
TEST_F(SoundSystem, EveryFailingShutdownCallEndsTheProgramWithTheLibraryStillToClose) {
  for (const std::string call : {"stop", "free", "stopbackground", "close"}) {
    SCOPED_TRACE(call);
    FakePlatform platform;
    Music tried{platform, platform};
    ASSERT_EQ(tried.sound_system_init(platform, 1), 0);
    // Set after a successful start, so that the failure belongs to the shutdown and start-up is
    // not disturbed.
    platform.failing_call = call;
    platform.events.clear();
    const auto end = testing::end_of([&] { tried.sound_system_deinit(); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->message, "MIDAS error: fake error 7\n");
    EXPECT_EQ(end->screen, MessageScreen::text_mode);
    EXPECT_EQ(platform.events.back(), "sound " + call);
    EXPECT_TRUE(tried.needs_close());
  }
}

}  // namespace
}  // namespace demo3
