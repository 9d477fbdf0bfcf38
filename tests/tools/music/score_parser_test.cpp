// The score's text format: what each step means, and that every fault is reported on its line.
#include <gtest/gtest.h>

#include <string>

#include "score.h"

namespace make_music {
namespace {

// Feeds short score texts to the parser and compares the resulting tracks, rows, chords and order
// with values worked out by hand. Most texts go through parse_with_tracks, which puts these two
// track lines in front, so a test can use tracks k and p at once. Good input is checked field by
// field; most faulty input sits in a table of Fault entries that one parameterised test runs,
// catching ScoreError and matching its line and message.
const char* const kTracks =
    "track k channel 1 instrument kick hit C4 volume 50\n"
    "track p channels 2-4 instrument pad floor E4\n";

Score parse_with_tracks(const std::string& rest) { return parse_score(std::string(kTracks) + rest); }

Step step(Step::Kind kind, int value) {
  Step s;
  s.kind = kind;
  s.value = value;
  return s;
}

TEST(ScoreParser, ReadsSettingsTracksAndOrder) {
  const Score score = parse_with_tracks(
      "title Tide and Starlight\nspeed 5\ntempo 130\nmix_volume 70\nmix kick 40 pad 60\n"
      "pattern a\nend\npattern b\nend\norder b a\norder b\n");
  EXPECT_EQ(score.title, "Tide and Starlight");
  EXPECT_EQ(score.speed, 5);
  EXPECT_EQ(score.tempo, 130);
  EXPECT_EQ(score.mix_volume, 70);
  EXPECT_EQ(score.mix.at("kick").first, 40);
  ASSERT_EQ(score.tracks.size(), 2u);
  // Channels are written from 1 but stored from 0: 2-4 becomes first channel 1 and a count of 3.
  EXPECT_EQ(score.tracks[1].first_channel, 1);
  EXPECT_EQ(score.tracks[1].channel_count, 3);
  EXPECT_EQ(score.tracks[1].floor_note, 64);
  // A second order line adds to the first and does not replace it.
  EXPECT_EQ(score.order, (std::vector<std::string>{"b", "a", "b"}));
}

TEST(ScoreParser, StepsCarryVolumeEffectAndRepeatAndFillSixtyFourRows) {
  // The *2 makes one written step fill rows 0 and 1, so these 15 written steps make 16 rows.
  const Score score = parse_with_tracks("pattern a\n k x:40!Q03*2 o y . = ^ r R 3 C#5 Bb3 G#4 . . .\nend\n");
  const auto& rows = score.patterns[0].tracks.at("k");
  using Kind = Step::Kind;
  Step accent = step(Kind::hit, 0);
  accent.volume = 40;
  accent.command = 'Q';
  accent.parameter = 0x03;
  EXPECT_EQ(rows[0], accent);
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_EQ(rows[2].kind, Kind::ghost);
  EXPECT_EQ(rows[3].kind, Kind::alternate);
  EXPECT_EQ(rows[4].kind, Kind::rest);
  EXPECT_EQ(rows[5].kind, Kind::off);
  EXPECT_EQ(rows[6].kind, Kind::cut);
  EXPECT_EQ(rows[7].kind, Kind::root);
  EXPECT_EQ(rows[8].kind, Kind::root_up);
  EXPECT_EQ(rows[9], step(Kind::chord_tone, 3));
  EXPECT_EQ(rows[10], step(Kind::note, 73));
  EXPECT_EQ(rows[11], step(Kind::note, 58));
  EXPECT_EQ(rows[12], step(Kind::note, 68)) << "a sharp is no comment";
  EXPECT_EQ(rows[16], rows[0]) << "16 steps repeat to fill the pattern";
  EXPECT_EQ(rows[63], rows[15]);
}

TEST(ScoreParser, VolumeAndInstrumentMarksApplyToTheStepsAfterThem) {
  // The marks @30 and %tom take no row. The named line puts its two steps in rows 1 and 2, and the
  // repeats bring each bar to 16 steps: 1 + 2 + 1 + 1 + 11, then 1 + 15.
  const Score score = parse_with_tracks(
      "line two x x:10\n"
      "pattern a\n k x @30 %tom two x . .*11\n   | . .*15\nend\n");
  const auto& rows = score.patterns[0].tracks.at("k");
  EXPECT_EQ(rows[0].volume, -1);
  EXPECT_EQ(rows[0].instrument, "");
  EXPECT_EQ(rows[1].volume, 30);
  EXPECT_EQ(rows[2].volume, 10) << "a step's own volume wins";
  EXPECT_EQ(rows[2].instrument, "tom");
  EXPECT_EQ(rows[3].volume, 30);
}

TEST(ScoreParser, ChordsSpanEqualPartsAndDotsHoldThePreviousChord) {
  // Four parts of 64 rows are 16 rows each: Am in 0 to 15, held by the dot to 31, F from 32 and
  // G/B from 48.
  const Score score = parse_with_tracks("pattern a\n chords Am . F G/B\nend\n");
  const auto& chords = score.patterns[0].chords;
  // Pitch classes count semitones from C = 0, root first: A is 9, C is 0, E is 4.
  EXPECT_EQ(chords[31]->pitch_classes, (std::vector<int>{9, 0, 4}));
  EXPECT_EQ(chords[32]->pitch_classes, (std::vector<int>{5, 9, 0}));
  EXPECT_EQ(chords[63]->bass, 11);
}

struct Fault {
  const char* text;  // after the two tracks on lines 1 and 2
  int line;
  const char* message;
};

class ScoreFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ScoreFaultTest, IsReportedOnItsLine) {
  const Fault& fault = GetParam();
  try {
    parse_with_tracks(fault.text);
    FAIL() << "no error for: " << fault.text;
  } catch (const ScoreError& e) {
    EXPECT_EQ(e.line(), fault.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(fault.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScoreFaultTest,
    ::testing::Values(
        Fault{"tempo 125\nbogus 3\n", 4, "unknown statement"}, Fault{"tempo 12\n", 3, "from 32 to 255"},
        Fault{"line l x . .\n   | x\n", 4, "bar mark after 3 steps"},
        Fault{"pattern a\n k x . .\nend\n", 4, "must divide 64"},
        Fault{"line l x foo\n", 3, "'foo' is neither a step"}, Fault{"line l x:65\n", 3, "from 0 to 64"},
        Fault{"line l x!Q3\n", 3, "not an effect"},
        Fault{"pattern a\n chords Am H\nend\n", 4, "'H' is not a chord"},
        Fault{"pattern a\n chords . Am\nend\n", 4, "none came before"},
        Fault{"pattern a\n k x\n", 3, "has no 'end'"}, Fault{"pattern a\n q x\nend\n", 4, "'q' is no track"},
        Fault{"pattern a\n k x\n k x\nend\n", 5, "appears twice"}, Fault{"\norder a\n", 4, "no pattern"},
        Fault{"track d channel 3 instrument drop\n", 3, "shares a channel with 'p'"},
        Fault{"track d channel 9\n", 3, "needs an instrument"},
        Fault{"track d channel 9 instrument kick accents 64,40,52\n", 3, "accents need"},
        Fault{"track d channel 9 instrument kick accents 64,,40\n", 3, "from 0 to 64"},
        Fault{"track e channel 9 echo nobody 3\n", 3, "an echo needs a track"},
        Fault{"track e channel 9 echo k 3\npattern a\n e x\nend\n", 5, "has no steps of its own"},
        Fault{"end\n", 3, "'end' outside a pattern"}));

TEST(ScoreParser, AContinuationWithNothingBeforeItIsAFault) {
  EXPECT_THROW(parse_score("| x\n"), ScoreError);
}

}  // namespace
}  // namespace make_music
