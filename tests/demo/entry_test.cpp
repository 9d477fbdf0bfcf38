// The run as a user sees it: console transcripts, exit statuses, and the display and sound calls
// of start-up, the failures and the exit path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "demo/entry.h"
#include "support/fake_platform.h"
#include "support/pcx_fixture.h"
#include "support/sound_lines.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

const char* const kPictures[] = {"KIVI.PCX",   "ERROR.PCX",  "EARTH.PCX", "FONTMAP.PCX",
                                 "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"};

const std::string& kStartLines = testing::kSoundStartLines;
const std::string kEndLines = testing::kSoundShutdownLines + "!@#$%^&*()_+...ENd\n";

void add_pictures(FakePlatform& fake) {
  Frame picture{};
  Palette palette{};
  for (const char* name : kPictures) fake.files[name] = testing::pcx_file(picture, palette);
}

// A song that idles at position 26 for a few polls and then reaches 29.
void play_to_the_end(FakePlatform& fake) {
  fake.statuses = {{26, 26, 0}, {26, 26, 1}, {26, 26, 2}, {29, 29, 0}};
}

long count(const std::vector<std::string>& events, const std::string& prefix) {
  return std::count_if(events.begin(), events.end(),
                       [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

std::vector<std::string> after(const std::vector<std::string>& events, const std::string& first) {
  auto at = std::find(events.begin(), events.end(), first);
  return {at, events.end()};
}

TEST(Entry, NormalEndAtPosition29) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  EXPECT_EQ(run_demo(fake.platform(), 1), 0);
  EXPECT_EQ(fake.console, kStartLines + "ReadY!...\n" + kEndLines);

  // The exit path: 63 volume steps from 63 down to 1, each after a 20 ms wait, never 0.
  auto tail = after(fake.events, "wait 20");
  ASSERT_GE(tail.size(), 126u);
  for (int step = 0; step < 63; ++step) {
    EXPECT_EQ(tail[2 * step], "wait 20");
    EXPECT_EQ(tail[2 * step + 1], "volume " + std::to_string(63 - step));
  }
  // Then 63 retrace-paced palette steps, text mode, shutdown.
  std::vector<std::string> rest(tail.begin() + 126, tail.end());
  EXPECT_EQ(count(rest, "waitsync"), 63);
  EXPECT_EQ(count(rest, "setpal"), 63);
  EXPECT_EQ(rest[126], "mode 3");
  EXPECT_EQ(std::vector<std::string>(rest.begin() + 127, rest.end()),
            (std::vector<std::string>{"sound stop", "sound free", "sound stopbackground", "sound close"}));
  // No frame is drawn at 26 or 29, and position 29 polls once more before the key test ends it.
  EXPECT_EQ(fake.presents, 0);
  EXPECT_EQ(fake.palette, Palette{});
}

TEST(Entry, StartUpOrderOfDisplayCalls) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  run_demo(fake.platform(), 1);
  // Text mode before the start-up lines, then graphics; black, then the ramp palette.
  std::vector<std::string> first(fake.events.begin(), fake.events.begin() + 12);
  auto mode3 = std::find(first.begin(), first.end(), "mode 3");
  auto mode19 = std::find(first.begin(), first.end(), "mode 19");
  ASSERT_NE(mode3, first.end());
  ASSERT_NE(mode19, first.end());
  EXPECT_LT(mode3, mode19);
  EXPECT_EQ(*(mode19 + 1), "setpal " + testing::crc_hex(Palette{}.data(), kPaletteSize));
  EXPECT_EQ((mode19 + 2)->substr(0, 6), "setpal");
}

TEST(Entry, WarningWhenTheRefreshRateIsUnknown) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  fake.refresh_rate = 0;
  run_demo(fake.platform(), 1);
  EXPECT_EQ(
      fake.console.rfind("Warning: This is Dos-mode demo... Looks bad under Windows\nInitializing: ", 0), 0u);
}

TEST(Entry, ArgumentBringsUpTheDialogAndEscEnds) {
  FakePlatform fake;
  fake.config_ok = false;
  fake.config_error = 0;
  EXPECT_EQ(run_demo(fake.platform(), 2), 1);
  EXPECT_EQ(fake.console, "User exit! - ZEV\n");
  // The display is never switched and nothing is closed.
  EXPECT_EQ(count(fake.events, "mode"), 0);
  EXPECT_EQ(count(fake.events, "sound close"), 0);
  EXPECT_EQ(count(fake.events, "sound config"), 1);
}

TEST(Entry, DialogIsShownWhenDetectionFails) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  fake.detect_ok = false;
  fake.config_ok = true;
  EXPECT_EQ(run_demo(fake.platform(), 1), 0);
  EXPECT_EQ(count(fake.events, "sound config"), 1);
}

struct SoundFailure {
  std::string call;
  std::string console_before_error;
};

class EntrySoundFailure : public ::testing::TestWithParam<SoundFailure> {};

TEST_P(EntrySoundFailure, ErrorExitInTextMode) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  fake.failing_call = GetParam().call;
  EXPECT_EQ(run_demo(fake.platform(), 1), 1);
  EXPECT_EQ(fake.console, GetParam().console_before_error + "MIDAS error: fake error 7\n");
  // Text mode is set again just before the message, and the library is closed after it.
  EXPECT_EQ(fake.mode_at_last_write, kTextMode);
  ASSERT_GE(fake.events.size(), 3U);
  EXPECT_EQ(std::vector<std::string>(fake.events.end() - 3, fake.events.end()),
            (std::vector<std::string>{"sound " + GetParam().call, "mode 3", "sound close"}));
}

const std::string kInit = kStartLines.substr(0, kStartLines.find("G.R.U.M.B.L loaded."));
INSTANTIATE_TEST_SUITE_P(
    Calls, EntrySoundFailure,
    ::testing::Values(
        SoundFailure{"init", kInit},
        SoundFailure{"load", kStartLines.substr(0, kStartLines.find("Mu6 loaded."))},
        SoundFailure{"play", kStartLines}, SoundFailure{"stop", kStartLines + "ReadY!...\nStop...\n"},
        SoundFailure{"free", kStartLines + "ReadY!...\nStop...\nFree...\n"},
        SoundFailure{"stopbackground",
                     kStartLines + "ReadY!...\nStop...\nFree...\nRemove...\nStop background...\n"},
        // The close that fails is tried once more on the way out.
        SoundFailure{"close",
                     kStartLines + "ReadY!...\nStop...\nFree...\nRemove...\nStop background...\nClose.\n"}),
    [](const auto& info) { return info.param.call; });

TEST(Entry, DialogFailureIsASoundError) {
  FakePlatform fake;
  fake.config_ok = false;
  fake.config_error = 11;
  EXPECT_EQ(run_demo(fake.platform(), 3), 1);
  EXPECT_EQ(fake.console, "MIDAS error: fake error 11\n");
}

// A step after the music started fails: its message on the screen the failure names, then the
// sound closed, status 1, and no frame of the show.
struct StepFailure {
  std::string name;
  std::function<void(FakePlatform&)> setup;
  std::string message;
  int mode_at_message;
  std::vector<std::string> last_events;
};

class EntryStepFailure : public ::testing::TestWithParam<StepFailure> {};

TEST_P(EntryStepFailure, MessageThenSoundClosed) {
  FakePlatform fake;
  add_pictures(fake);
  play_to_the_end(fake);
  GetParam().setup(fake);
  EXPECT_EQ(run_demo(fake.platform(), 1), 1);
  EXPECT_EQ(fake.console, kStartLines + "ReadY!...\n" + GetParam().message);
  EXPECT_EQ(fake.mode_at_last_write, GetParam().mode_at_message);
  const auto& last = GetParam().last_events;
  ASSERT_GE(fake.events.size(), last.size());
  EXPECT_EQ(std::vector<std::string>(fake.events.end() - static_cast<std::ptrdiff_t>(last.size()),
                                     fake.events.end()),
            last);
  EXPECT_EQ(fake.polls, 0);
  EXPECT_EQ(fake.presents, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EntryStepFailure,
    ::testing::Values(
        // Written onto the black graphics screen.
        StepFailure{"missing_picture",
                    [](FakePlatform& fake) { fake.files.erase("EARTH.PCX"); },
                    "O-ou: Tiedostoa ei l\x94ydy!\n",
                    kGraphicsMode,
                    {"sound close"}},
        StepFailure{"missing_font_picture",
                    [](FakePlatform& fake) { fake.files.erase("FONTMAP.PCX"); },
                    "O-ou: Tiedostoa ei l\x94ydy!\n",
                    kGraphicsMode,
                    {"sound close"}},
        // The pixels were read, the palette's second opening fails: text mode just before the message.
        StepFailure{"missing_palette",
                    [](FakePlatform& fake) { fake.vanishing_file = "EARTH.PCX"; },
                    "Virhe PCX-tiedoston palettia luettaessa: Tiedostoa ei l\x94ydy! - Voi voi!\n",
                    kTextMode,
                    {"mode 3", "sound close"}},
        StepFailure{"no_window",
                    [](FakePlatform& fake) { fake.graphics_ok = false; },
                    "Cannot open the 320x200 display: no display here\n",
                    kTextMode,
                    {"mode 19", "sound close"}}),
    [](const auto& info) { return info.param.name; });

TEST(Entry, KeyDuringLoadingRunsTheExitPathAtOnce) {
  FakePlatform fake;
  add_pictures(fake);
  fake.statuses = {{0, 0, 0}};
  fake.key_after_polls = 0;
  EXPECT_EQ(run_demo(fake.platform(), 1), 0);
  EXPECT_EQ(fake.presents, 0);
  EXPECT_EQ(fake.polls, 1);
  EXPECT_EQ(count(fake.events, "volume"), 63);
  EXPECT_EQ(fake.console, kStartLines + "ReadY!...\n" + kEndLines);
}

TEST(Entry, ExitFadeStartsFromTheRampPalette) {
  // Ended by a key while another palette is on screen: the first fade step is the ramp less one.
  FakePlatform fake;
  add_pictures(fake);
  fake.statuses = {{0, 0, 0}};
  fake.key_after_polls = 0;
  run_demo(fake.platform(), 1);
  auto first_fade_step = after(fake.events, "waitsync");
  ASSERT_GE(first_fade_step.size(), 2u);
  Palette ramp_less_one{};
  for (int k = 0; k < 64; ++k) {
    std::uint8_t* e = &ramp_less_one[(64 + k) * 3];
    e[0] = static_cast<std::uint8_t>(k > 0 ? k - 1 : 0);
    e = &ramp_less_one[(128 + k) * 3];
    e[0] = 62;
    e[1] = static_cast<std::uint8_t>(k > 0 ? k - 1 : 0);
    e = &ramp_less_one[(192 + k) * 3];
    e[0] = e[1] = static_cast<std::uint8_t>(63 - k > 0 ? 62 - k : 0);
  }
  EXPECT_EQ(first_fade_step[1], "setpal " + testing::crc_hex(ramp_less_one.data(), kPaletteSize));
}

}  // namespace
}  // namespace demo3
