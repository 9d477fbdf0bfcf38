// The picture sequence of positions 20 to 24: which picture each position shows for which
// picture_state, the fade-ins and the fade to black, and the overlay at position 23.
#include "effects/picture_sequence_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo3.h"
#include "demo/timeline.h"
#include "effects/picture_sequence.h"
#include "effects/starfield.h"
#include "support/exit_status.h"
#include "support/fake_platform.h"
#include "support/pcx_fixture.h"

namespace demo3 {
namespace {

using testing::FakePlatform;

// Builds the same checksum text as the fake's event log, so a whole frame or palette can be
// compared through one string.
std::string crc(const auto& bytes) { return testing::crc_hex(bytes.data(), bytes.size()); }

class PictureSequence : public ::testing::Test {
 protected:
  // Gives each picture its own fill and its own palette level, 10, 20 or 30, so that a wrong
  // picture or palette changes the checksums in the log.
  void SetUp() override {
    platform.keep_frames = true;
    for (int n = 1; n <= 3; ++n) {
      pictures[n].fill(static_cast<std::uint8_t>(n));
      pictures[n][n * 1000] = 200;  // not all one run
      palettes[n].fill(static_cast<std::uint8_t>(10 * n));
      platform.files["TEDDY" + std::to_string(n) + ".PCX"] = testing::pcx_file(pictures[n], palettes[n]);
    }
  }

  // Runs one frame at the position. The scene never polls for itself, so the loop must be told to
  // poll next.
  void run(std::uint32_t position) {
    EXPECT_EQ(picture_sequence_scene(demo->stage, show, PlayStatus{position, 0, 0, 0, 0}), LoopEntry::poll);
  }

  // The events of showing picture n: black at once, then 63 fade steps each presenting it.
  std::vector<std::string> picture_fade_in(int n) const {
    // Holds only the 126 fade events; the tests put the setpal of black_pal in front themselves.
    std::vector<std::string> events;
    Palette step{};
    for (int i = 0; i < 63; ++i) {
      // Components rise by one per step and stop at the target. For picture 2 they go from 1 at i
      // = 0 to 20 at i = 19, then stay at 20, but the uploads and presents go on to the last step.
      for (auto& component : step) component = static_cast<std::uint8_t>(std::min<int>(i + 1, 10 * n));
      events.push_back("setpal " + crc(step));
      events.push_back("present " + crc(pictures[n]));
    }
    return events;
  }

  // Sized 4 so that the picture number is the index; element 0 stays blank and is not written to a
  // file.
  std::array<Frame, 4> pictures{};
  std::array<Palette, 4> palettes{};
  FakePlatform platform;
  std::unique_ptr<Demo> demo = platform.make_demo();
  // Refers into the object demo owns, so it has to come after demo in the declaration order.
  Show& show = demo->show;
};

TEST_F(PictureSequence, EachPositionShowsItsPictureOnceWhenTheStateIsDue) {
  struct Case {
    std::uint32_t position;
    PictureState state;
    int picture;
    PictureState after;
  };
  for (const Case& c : {Case{20, PictureState::first_due, 1, PictureState::second_due},
                        Case{21, PictureState::second_due, 2, PictureState::third_due},
                        Case{22, PictureState::third_due, 3, PictureState::third_again_due}}) {
    SCOPED_TRACE(c.position);
    platform.events.clear();
    show.picture_state = c.state;
    // Set to nonzero first, so that the check below proves that showing a picture clears the
    // flags.
    show.row_flags.fill(1);
    run(c.position);

    std::vector<std::string> expected{"setpal " + crc(show.black_pal)};
    auto fade = picture_fade_in(c.picture);
    expected.insert(expected.end(), fade.begin(), fade.end());
    EXPECT_EQ(platform.events, expected);
    EXPECT_EQ(show.picture_state, c.after);
    EXPECT_EQ(show.ramp_pal, palettes[c.picture]);
    EXPECT_EQ(show.row_flags, RowFlags{});

    // The next poll of the same position finds the state moved on.
    platform.events.clear();
    // The first run moved picture_state on, and that alone keeps the picture from fading in on
    // each frame spent at this position.
    run(c.position);
    EXPECT_TRUE(platform.events.empty());
  }
}

// Each position is tried with states belonging to other positions. Nothing may be drawn, and the
// state must survive unchanged, or the later positions would lose their turn.
TEST_F(PictureSequence, PositionEnteredWithAnotherStateDoesNothing) {
  struct Case {
    std::uint32_t position;
    PictureState state;
  };
  using enum PictureState;
  for (const Case& c : {Case{20, second_due}, Case{20, third_again_due}, Case{21, first_due},
                        Case{21, third_due}, Case{22, second_due}, Case{22, third_again_due}}) {
    SCOPED_TRACE(::testing::Message() << c.position << " with " << static_cast<int>(c.state));
    show.picture_state = c.state;
    run(c.position);
    EXPECT_TRUE(platform.events.empty());
    EXPECT_EQ(show.picture_state, c.state);
  }
}

TEST_F(PictureSequence, TwentyThreeGoesBlackFadesTheThirdPictureInAgainThenAddsTheOverlay) {
  show.doublebuffer.fill(99);  // what was on screen before
  // One-pixel bitmaps make the overlay easy to predict: each changes exactly one byte of the
  // frame, at x + y * 320.
  show.bitmaps.assembly = {.pixels = {200}, .x = 17, .y = 100, .width = 1, .height = 1};
  show.bitmaps.pitihan = {.pixels = {7}, .x = 2, .y = 2, .width = 1, .height = 1};
  show.picture_state = PictureState::third_again_due;
  run(23);

  Frame before;
  before.fill(99);
  Frame overlaid = pictures[3];
  // 200 read as a signed byte is -56; half of that is -28, which is stored as 228. The other pixel
  // is positive, and 7 / 2 is cut to 3.
  overlaid[17 + 100 * 320] = 228;  // half of 200 as a signed byte
  overlaid[2 + 2 * 320] = 3;
  // The old frame is presented once under the black palette before the fade starts, which
  // positions 20 to 22 do not do. The overlay comes as one extra present after the fade.
  std::vector<std::string> expected{"setpal " + crc(show.black_pal), "present " + crc(before)};
  auto fade = picture_fade_in(3);
  expected.insert(expected.end(), fade.begin(), fade.end());
  expected.push_back("present " + crc(overlaid));
  EXPECT_EQ(platform.events, expected);
  EXPECT_EQ(show.picture_state, PictureState::second_due);
  EXPECT_EQ(show.row_flags, RowFlags{});

  // Later frames draw the overlay again, which leaves the picture as it was.
  platform.events.clear();
  // The state is now second_due, so neither the black step nor the fade runs again and only the
  // overlay part remains.
  run(23);
  EXPECT_EQ(platform.events, std::vector<std::string>{"present " + crc(overlaid)});
}

// Only second_due, the state that 23 leaves, causes a fade. Each state still ends as third_due,
// which is what the credits at 25 wait for.
TEST_F(PictureSequence, TwentyFourFadesToBlackOnlyAfterTwentyThreeButAlwaysLeavesStateTwo) {
  using enum PictureState;
  for (PictureState state : {second_due, third_again_due, third_due, first_due}) {
    SCOPED_TRACE(static_cast<int>(state));
    platform.events.clear();
    // The fade starts from ramp_pal. From 63 the first upload is 62 and the last, at i = 62, is 0.
    show.ramp_pal.fill(63);
    show.picture_state = state;
    run(24);
    EXPECT_EQ(show.picture_state, third_due);
    if (state != second_due) {
      EXPECT_TRUE(platform.events.empty());
      continue;
    }
    ASSERT_EQ(platform.events.size(), 2U * 63);
    Palette step{};
    for (int i = 0; i < 63; ++i) {
      step.fill(static_cast<std::uint8_t>(62 - i));
      EXPECT_EQ(platform.events[2 * i], "waitsync");
      EXPECT_EQ(platform.events[2 * i + 1], "setpal " + crc(step));
    }
  }
}

TEST_F(PictureSequence, MissingPictureEndsTheShow) {
  platform.files.erase("TEDDY2.PCX");
  show.picture_state = PictureState::second_due;
  // The state is the due one for 21, so the scene does try to load the erased file. end_of() hands
  // back the exit status and message for checking.
  const auto end = testing::end_of([&] { run(21); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_EQ(end->message, "O-ou: Tiedostoa ei l\x94ydy!\n");
}

TEST_F(PictureSequence, StateRunsThroughPositionsThirteenToTwentyFiveInOrder) {
  Frame font_picture{};
  platform.files["FONTMAP.PCX"] = testing::pcx_file(font_picture, palettes[1], 12);
  build_font_strip(platform, show.doublebuffer, show.fontmap);
  place_stars(show.stars, show.random);

  // The two counts are what a single run adds, not running totals.
  struct Step {
    std::uint32_t position;
    PictureState state_after;
    int presents;
    int waitsyncs;
  };
  using enum PictureState;
  // Most positions run twice, to show that the second frame does not repeat the fade. The 65
  // presents at 23 are one old frame, 63 fade steps and one overlay; the second run adds just the
  // overlay. Position 24 waits for 63 retraces and presents nothing.
  const Step steps[] = {
      {13, first_due, 65, 0},      {20, second_due, 63, 0}, {20, second_due, 0, 0},
      {21, third_due, 63, 0},      {21, third_due, 0, 0},   {22, third_again_due, 63, 0},
      {22, third_again_due, 0, 0}, {23, second_due, 65, 0}, {23, second_due, 1, 0},
      {24, third_due, 0, 63},      {24, third_due, 0, 0},   {25, first_due, 65, 0},
      {25, first_due, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    int presents_before = platform.presents;
    // Kept as an index, not an iterator, because the events added by the scene can make the vector
    // reallocate.
    auto events_before = platform.events.size();
    run_scene(demo->stage, show, PlayStatus{step.position, 0, 16, 0, 0});
    EXPECT_EQ(show.picture_state, step.state_after);
    EXPECT_EQ(platform.presents - presents_before, step.presents);
    EXPECT_EQ(std::count(platform.events.begin() + static_cast<std::ptrdiff_t>(events_before),
                         platform.events.end(), "waitsync"),
              step.waitsyncs);
  }
}

// Checks the decision alone, with no platform or files. An empty picture name means that none is
// to be shown. Position 23 asks for the overlay in each state tried, 24 moves each one to
// third_due, and 19 and 25 hand the state back unchanged.
TEST(PicturePass, EachPositionActsOnlyOnItsDueState) {
  using enum PictureState;
  struct Case {
    std::uint32_t position;
    PictureState state;
    std::string_view picture;
    bool black_first;
    bool overlay;
    bool fade_to_black;
    PictureState next;
  };
  const Case cases[] = {
      {19, first_due, "", false, false, false, first_due},
      {20, first_due, "TEDDY1.PCX", false, false, false, second_due},
      {20, second_due, "", false, false, false, second_due},
      {21, second_due, "TEDDY2.PCX", false, false, false, third_due},
      {21, third_again_due, "", false, false, false, third_again_due},
      {22, third_due, "TEDDY3.PCX", false, false, false, third_again_due},
      {22, first_due, "", false, false, false, first_due},
      {23, third_again_due, "TEDDY3.PCX", true, true, false, second_due},
      {23, second_due, "", false, true, false, second_due},
      {23, first_due, "", false, true, false, first_due},
      {24, second_due, "", false, false, true, third_due},
      {24, third_again_due, "", false, false, false, third_due},
      {24, first_due, "", false, false, false, third_due},
      {25, third_due, "", false, false, false, third_due},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " with " << static_cast<int>(c.state));
    const PicturePass pass = picture_pass(c.position, c.state);
    EXPECT_EQ(pass.picture, c.picture);
    EXPECT_EQ(pass.black_first, c.black_first);
    EXPECT_EQ(pass.overlay, c.overlay);
    EXPECT_EQ(pass.fade_to_black, c.fade_to_black);
    EXPECT_EQ(pass.next, c.next);
  }
}

}  // namespace
}  // namespace demo3
