// Pitch names and chords: "C#4" as a note number, "Am" or "G/B" as pitch classes, and the chord
// tones counted upwards from a floor note, which keeps voices close from chord to chord.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace make_music {

struct Chord {
  std::vector<int> pitch_classes;  // 0 = C .. 11 = B, the root first
  int bass = 0;  // pitch class of the bass: the root, or the note after a slash
};

// "A4" = 69 (middle C is C4 = 60); sharps '#', flats 'b'. Empty when the text is no note name.
std::optional<int> parse_note(std::string_view text);
// "Am", "F", "Cmaj7", "G/B", "Dsus4", ... Empty when the text is no chord name.
std::optional<Chord> parse_chord(std::string_view text);

// The index-th note (from 0) at or above `floor` whose pitch class is in the chord.
int chord_tone(const Chord& chord, int floor, int index);
// The lowest note at or above `floor` with the chord's bass pitch class.
int chord_bass(const Chord& chord, int floor);

}  // namespace make_music
