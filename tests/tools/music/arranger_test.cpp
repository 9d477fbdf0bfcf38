// From score to module: groups voice chords across their channels, echoes follow their track,
// and what only shows against the band is reported on the score's line.
#include <gtest/gtest.h>

#include <string>

#include "arranger.h"

namespace make_music {
namespace {

// Each test writes a score as text, and arrange_text joins it to the shared header in kSong,
// parses it and arranges it for the band built here. The checks then read the resulting Module,
// mostly as rows[row][channel] with channels counted from 0, so score channel 5 is index 4. Cells
// name instruments by their 1-based place in this band: kick 1, pad 2, lead 3. Reordering the
// names or the header's lines therefore changes expected numbers throughout.
std::vector<BandMember> small_band() {
  std::vector<BandMember> band;
  for (const char* name : {"kick", "pad", "lead"}) {
    BandMember member;
    member.name = name;
    member.sample.name = name;
    member.sample.pcm = {0, 100, 0};
    member.instrument.name = name;
    band.push_back(member);
  }
  return band;
}

const char* const kSong =
    "title small\n"
    "mix lead 20\n"
    "track k channel 1 instrument kick hit C4 volume 50 pan 10\n"
    "track p channels 2-4 instrument pad floor E4 volume 30 pan 40\n"
    "track l channel 5 instrument lead volume 40\n"
    "track e channel 6 echo l 3 volume 32\n";

Module arrange_text(const std::string& patterns) {
  return arrange(parse_score(std::string(kSong) + patterns), small_band());
}

TEST(Arranger, AGroupPlaysConsecutiveChordTonesOnItsChannels) {
  // The pad line is 32 steps long: a chord at row 0, thirty empty rows and a note off at row 31.
  // It comes round again at row 32, where G is in force.
  const Module m = arrange_text("pattern a\n chords F G\n p 0 .*30 =\nend\norder a\n");
  const auto& rows = m.patterns[0].rows;
  for (int voice = 0; voice < 3; ++voice) {
    // The floor E4 is 64, so F gives F4, A4, C5 (65, 69, 72) and G gives G4, B4, D5 (67, 71, 74).
    EXPECT_EQ(rows[0][1 + voice].note, (std::vector<int>{65, 69, 72})[voice]) << "F over E4";
    EXPECT_EQ(rows[32][1 + voice].note, (std::vector<int>{67, 71, 74})[voice]) << "G over E4";
    EXPECT_EQ(rows[0][1 + voice].instrument, 2);
    EXPECT_EQ(rows[0][1 + voice].volume, 30);
    EXPECT_EQ(rows[31][1 + voice].note, kNoteOff) << "a note off stops every voice";
  }
}

TEST(Arranger, HitsGhostsAndEffectsBecomeCells) {
  // The ghost plays at half the track's 50, which is 25. A volume after the colon replaces the 50,
  // and the effect letter Q is stored as 17, its place in the alphabet.
  const Module m = arrange_text("pattern a\n k x o x:12!Q03 .\nend\norder a\n");
  const auto& rows = m.patterns[0].rows;
  EXPECT_EQ(rows[0][0], (Cell{60, 1, 50, 0, 0}));
  EXPECT_EQ(rows[1][0], (Cell{60, 1, 25, 0, 0}));
  EXPECT_EQ(rows[2][0], (Cell{60, 1, 12, 17, 0x03}));
  EXPECT_TRUE(rows[3][0].empty());
}

TEST(Arranger, AnEchoRepeatsItsTrackLaterAndSofterWithinThePattern) {
  // The lead line has 16 steps, so its notes fall on rows 0, 16, 32 and 48. Three rows later the
  // last becomes the echo's note at row 51, with its note off at 52.
  const Module m = arrange_text("pattern a\n l C5!H44 = .*14\nend\norder a\n");
  const auto& rows = m.patterns[0].rows;
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(rows[row][5].empty()) << row;
  EXPECT_EQ(rows[3][5], (Cell{72, 3, 20, 0, 0})) << "without the effect, at 40 * 32 / 64";
  EXPECT_EQ(rows[4][5].note, kNoteOff);
  EXPECT_EQ(rows[51][5].note, 72);
  EXPECT_EQ(rows[52][5].note, kNoteOff);
}

TEST(Arranger, TheModuleTakesTitleOrderPansAndMix) {
  const Module m = arrange_text("pattern a\nend\npattern b\nend\norder b a b\n");
  EXPECT_EQ(m.name, "small");
  // Patterns are numbered as they are defined, a 0 and b 1, whatever the order line says.
  EXPECT_EQ(m.orders, (std::vector<std::uint8_t>{1, 0, 1, kEndOfSong}));
  // The lead and echo tracks give no pan and come out at the centre, 32.
  EXPECT_EQ(m.channel_pan, (std::vector<std::uint8_t>{10, 40, 40, 40, 32, 32}));
  EXPECT_EQ(m.samples[2].global_volume, 20);
  EXPECT_EQ(m.samples[0].global_volume, 64);
  EXPECT_EQ(m.instruments[2].sample, 3);
}

TEST(Arranger, AccentsScaleEachRowsVolumeAndASpreadFansAGroupAcrossThePanField) {
  // The two accents alternate by row as 64ths: row 1 gives 40 * 32 / 64 = 20 and row 3 gives 60 *
  // 32 / 64 = 30. The spread of 20 around pan 30 puts the three voices at 10, 30 and 50.
  const Module m = arrange(parse_score("track h channel 1 instrument kick hit C4 volume 40 accents 64,32\n"
                                       "track p channels 2-4 instrument pad floor E4 pan 30 spread 20\n"
                                       "pattern a\n chords Am\n h x x o x:60\n p 0 .*15\nend\norder a\n"),
                           small_band());
  const auto& rows = m.patterns[0].rows;
  EXPECT_EQ(rows[0][0].volume, 40);
  EXPECT_EQ(rows[1][0].volume, 20);
  EXPECT_EQ(rows[2][0].volume, 20) << "a ghost at half volume, on an accented row";
  EXPECT_EQ(rows[3][0].volume, 30) << "a step's own volume is scaled too";
  for (int voice = 0; voice < 3; ++voice) EXPECT_EQ(rows[0][1 + voice].volume, 64);
  EXPECT_EQ(m.channel_pan, (std::vector<std::uint8_t>{32, 10, 30, 50}));
}

struct Fault {
  const char* patterns;
  int line;  // kSong has six lines
  const char* message;
};

class ArrangerFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ArrangerFaultTest, IsReportedOnTheScoreLine) {
  try {
    // Either parsing or arranging may throw here. An exception of another type is not caught below
    // and fails the test.
    arrange_text(GetParam().patterns);
    FAIL() << "no error";
  } catch (const ScoreError& e) {
    EXPECT_EQ(e.line(), GetParam().line) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, ArrangerFaultTest,
                         ::testing::Values(Fault{"pattern a\n p 0\nend\n", 8, "where no chord is set"},
                                           Fault{"pattern a\n k y\nend\n", 8, "no 'alt' instrument"},
                                           Fault{"pattern a\n k %bell x\nend\n", 8, "no instrument 'bell'"},
                                           Fault{"pattern a\n l C9 . . . .*12\nend\n", 8, "outside C-0..B-9"},
                                           Fault{"mix flute 3\n", 7, "no instrument 'flute'"}));

}  // namespace
}  // namespace make_music
