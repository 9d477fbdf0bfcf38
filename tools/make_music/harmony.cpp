// Note and chord names, and chord tones above a floor.
#include "harmony.h"

#include <algorithm>
#include <array>
#include <utility>

namespace make_music {
namespace {

// Consumes the letter and an optional accidental from the caller's view and leaves the rest to
// parse; on failure the view is untouched. A 'b' after the letter is always a flat, so "Bb" gives
// 10.
std::optional<int> parse_pitch_class(std::string_view& text) {
  static constexpr std::string_view kLetters = "CDEFGAB";
  static constexpr std::array<int, 7> kClasses = {0, 2, 4, 5, 7, 9, 11};
  if (text.empty()) return std::nullopt;
  const auto letter = kLetters.find(text.front());
  if (letter == std::string_view::npos) return std::nullopt;
  int pc = kClasses[letter];
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
    pc += text.front() == '#' ? 1 : -1;
    text.remove_prefix(1);
  }
  // Adding 12 first keeps Cb from going negative: -1 becomes 11, while B# wraps from 12 to 0.
  return (pc + 12) % 12;
}

// Semitones above the root, with -1 filling unused places. Names are compared whole, so "m" cannot
// match "m7".
constexpr std::array<std::pair<std::string_view, std::array<int, 4>>, 11> kQualities = {{
    {"", {0, 4, 7, -1}},
    {"m", {0, 3, 7, -1}},
    {"7", {0, 4, 7, 10}},
    {"m7", {0, 3, 7, 10}},
    {"maj7", {0, 4, 7, 11}},
    {"sus2", {0, 2, 7, -1}},
    {"sus4", {0, 5, 7, -1}},
    {"add9", {0, 2, 4, 7}},
    {"madd9", {0, 2, 3, 7}},
    {"dim", {0, 3, 6, -1}},
    {"5", {0, 7, -1, -1}},
}};

bool in_chord(const Chord& chord, int note) {
  return std::find(chord.pitch_classes.begin(), chord.pitch_classes.end(), note % 12) !=
         chord.pitch_classes.end();
}

}  // namespace

std::optional<int> parse_note(std::string_view text) {
  const std::optional<int> pc = parse_pitch_class(text);
  if (!pc || text.size() != 1 || text.front() < '0' || text.front() > '9') return std::nullopt;
  // F#3 gives 12 * 4 + 6 = 54.
  return 12 * (text.front() - '0' + 1) + *pc;
}

std::optional<Chord> parse_chord(std::string_view text) {
  const std::optional<int> root = parse_pitch_class(text);
  if (!root) return std::nullopt;
  std::optional<int> bass = root;
  if (const auto slash = text.find('/'); slash != std::string_view::npos) {
    std::string_view after = text.substr(slash + 1);
    bass = parse_pitch_class(after);
    if (!bass || !after.empty()) return std::nullopt;
    // Only the quality is left now. "G/B" leaves it empty, which matches the major entry and
    // yields 7, 11, 2 with bass 11.
    text = text.substr(0, slash);
  }
  for (const auto& [name, intervals] : kQualities) {
    if (name != text) continue;
    Chord chord;
    chord.bass = *bass;
    for (int interval : intervals)
      if (interval >= 0) chord.pitch_classes.push_back((*root + interval) % 12);
    return chord;
  }
  return std::nullopt;
}

int chord_tone(const Chord& chord, int floor, int index) {
  // The index counts down on chord notes alone, thanks to the short-circuit. Am from floor 57
  // meets 57, 60, 64 and 69, so index 3 returns 69. A slash bass outside the chord is passed over.
  for (int note = floor;; ++note)
    if (in_chord(chord, note) && index-- == 0) return note;
}

// Climbs at most 11 semitones from a non-negative floor: G/B from 40 gives 47.
int chord_bass(const Chord& chord, int floor) {
  int note = floor;
  while (note % 12 != chord.bass) ++note;
  return note;
}

}  // namespace make_music
