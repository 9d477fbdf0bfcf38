// A parsed score: song settings, the tracks (which channels play which instrument), and the
// patterns as 64 resolved steps per track with the chord of every row, in the order they play.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "harmony.h"

namespace make_music {

inline constexpr int kRows = 64;
inline constexpr int kRowsPerBar = 16;

// A fault in the score, with the line of the score text it was found on.
class ScoreError : public std::runtime_error {
 public:
  ScoreError(int line, const std::string& what)
      : std::runtime_error("score line " + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct Track {
  std::string name;
  int line = 0;
  int first_channel = 0;  // 0-based
  int channel_count = 1;  // a group plays consecutive chord tones, one per channel
  std::string instrument;
  std::string alternate;  // played by the 'y' step
  int hit_note = 60;  // the note of 'x', 'o' and 'y'
  int floor_note = 60;  // chord tones and roots are counted from here upwards
  int volume = 64;
  int pan = 32;
  int spread = 0;  // a group's channels pan evenly from pan - spread to pan + spread
  std::vector<int> accents;  // volume scale in 64ths by row, repeating; empty: none
  std::string echo_of;  // an echo track repeats that track's notes...
  int echo_delay = 0;  // ...this many rows later, at volume * its own volume / 64
};

struct Step {
  enum class Kind { rest, off, cut, hit, ghost, alternate, note, chord_tone, root, root_up };
  Kind kind = Kind::rest;
  int value = 0;  // the note number of `note`, the index of `chord_tone`
  int volume = -1;  // -1: the track's volume
  std::string instrument;  // empty: the track's instrument
  char command = 0;  // 'A'..'Z', 0 = none
  std::uint8_t parameter = 0;
  bool operator==(const Step&) const = default;
};

struct ScorePattern {
  std::string name;
  int line = 0;
  std::array<std::optional<Chord>, kRows> chords;
  std::map<std::string, std::array<Step, kRows>> tracks;
  std::map<std::string, int> track_lines;  // where each track's steps were written
};

struct Score {
  std::string title;
  int speed = 6;
  int tempo = 125;
  int global_volume = 128;
  int mix_volume = 48;
  std::map<std::string, std::pair<int, int>> mix;  // instrument -> its level 0..64 and the score line
  std::vector<Track> tracks;
  std::vector<ScorePattern> patterns;
  std::vector<std::string> order;  // pattern names
};

// Reads the score text; throws ScoreError at the first fault.
Score parse_score(const std::string& text);

}  // namespace make_music
