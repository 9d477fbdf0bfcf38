// Note and chord names, and the chord tones counted up from a floor that voice the pads and arps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harmony.h"

namespace make_music {
namespace {

// Names are parsed to numbers and the voicing functions are then checked by comparing their
// results with other parsed names. The later tests therefore lean on parse_note being right, which
// this first one pins to plain MIDI numbers. Parsers answer a bad name with nullopt, while
// chord_tone and chord_bass take values already parsed.
TEST(Harmony, NoteNamesFollowScientificPitch) {
  EXPECT_EQ(parse_note("C4"), 60);
  EXPECT_EQ(parse_note("A4"), 69);
  EXPECT_EQ(parse_note("C#5"), 73);
  // A flat lowers the letter's note by one: B3 is 59, so Bb3 is 58.
  EXPECT_EQ(parse_note("Bb3"), 58);
  EXPECT_EQ(parse_note("A1"), 33);
  // The octave is required and is a single digit, and the letter must be a capital from A to G.
  for (const char* bad : {"H4", "A", "A10", "c4", "C#", "4"}) EXPECT_EQ(parse_note(bad), std::nullopt) << bad;
}

TEST(Harmony, ChordNamesGivePitchClassesRootFirst) {
  // Classes run from 0 for C to 11 for B and keep chord order, so they wrap instead of rising: A
  // 9, C 0, E 4.
  EXPECT_EQ(parse_chord("Am")->pitch_classes, (std::vector<int>{9, 0, 4}));
  EXPECT_EQ(parse_chord("E")->pitch_classes, (std::vector<int>{4, 8, 11}));
  EXPECT_EQ(parse_chord("Fmaj7")->pitch_classes, (std::vector<int>{5, 9, 0, 4}));
  EXPECT_EQ(parse_chord("Dsus4")->pitch_classes, (std::vector<int>{2, 7, 9}));
  // A slash note replaces the root as the bass; without one the root is the bass.
  EXPECT_EQ(parse_chord("G/B")->bass, 11);
  EXPECT_EQ(parse_chord("Bb")->bass, 10);
  for (const char* bad : {"Aq", "X", "Am/Q", "Am/", ""}) EXPECT_EQ(parse_chord(bad), std::nullopt) << bad;
}

// The index starts at 0 and may exceed the chord's size, going on into higher octaves. Am from A3
// runs A3, C4, E4, A4, C5, E5, A5, so index 6 is A5.
struct Voicing {
  const char* chord;
  const char* floor;
  int index;
  const char* note;
};

class ChordToneTest : public ::testing::TestWithParam<Voicing> {};

TEST_P(ChordToneTest, CountsChordTonesUpwardsFromTheFloor) {
  const Voicing& v = GetParam();
  // The optionals are dereferenced unchecked, so every name in the table has to parse.
  EXPECT_EQ(chord_tone(*parse_chord(v.chord), *parse_note(v.floor), v.index), *parse_note(v.note));
}

// Over one floor the triads of the song stay within an octave: Am E-A-C, F F-A-C, C E-G-C, G G-B-D.
INSTANTIATE_TEST_SUITE_P(Voicings, ChordToneTest,
                         ::testing::Values(Voicing{"Am", "E4", 0, "E4"}, Voicing{"Am", "E4", 1, "A4"},
                                           Voicing{"Am", "E4", 2, "C5"}, Voicing{"Am", "E4", 3, "E5"},
                                           Voicing{"F", "E4", 0, "F4"}, Voicing{"F", "E4", 2, "C5"},
                                           Voicing{"C", "E4", 0, "E4"}, Voicing{"C", "E4", 2, "C5"},
                                           Voicing{"G", "E4", 0, "G4"}, Voicing{"G", "E4", 2, "D5"},
                                           Voicing{"Am", "A3", 6, "A5"}));

// The floor A1 is 33 and itself counts. E1 is 28 and falls below it, so E moves up to E2, 40,
// while the slash note B1 at 35 already fits.
TEST(Harmony, TheBassIsTheLowestRootOrSlashNoteAtOrAboveTheFloor) {
  const int floor = *parse_note("A1");
  EXPECT_EQ(chord_bass(*parse_chord("Am"), floor), *parse_note("A1"));
  EXPECT_EQ(chord_bass(*parse_chord("F"), floor), *parse_note("F2"));
  EXPECT_EQ(chord_bass(*parse_chord("E"), floor), *parse_note("E2"));
  EXPECT_EQ(chord_bass(*parse_chord("G/B"), floor), *parse_note("B1"));
}

}  // namespace
}  // namespace make_music
