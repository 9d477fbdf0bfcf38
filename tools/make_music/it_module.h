// The parts of an Impulse Tracker module that the writer serialises: header values, order list,
// instruments with volume envelopes, 16-bit samples and unpacked patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace make_music {

inline constexpr std::uint8_t kNoNote = 253;  // the writer leaves the note field out
inline constexpr std::uint8_t kNoteCut = 254;
inline constexpr std::uint8_t kNoteOff = 255;
inline constexpr std::uint8_t kNoVolume = 255;
inline constexpr std::uint8_t kEndOfSong = 255;  // order list marker
inline constexpr int kMaxChannels = 64;

// One channel's entry in one row. Notes are 0..119 (C-0..B-9, 60 = middle C) or a cut/off marker.
struct Cell {
  std::uint8_t note = kNoNote;
  std::uint8_t instrument = 0;  // 1-based, 0 = none
  std::uint8_t volume = kNoVolume;  // volume column, 0..64 (or another volume-column command)
  std::uint8_t command = 0;  // 1 = A, 2 = B, ...; 0 = none
  std::uint8_t parameter = 0;

  bool empty() const { return note == kNoNote && instrument == 0 && volume == kNoVolume && command == 0; }
  bool operator==(const Cell&) const = default;
};

struct Pattern {
  // rows[row][channel]; every row has the same number of channels.
  std::vector<std::vector<Cell>> rows;
};

struct EnvelopeNode {
  std::uint16_t tick;
  std::int8_t value;  // 0..64 for volume
};

struct Envelope {
  std::vector<EnvelopeNode> nodes;  // empty = envelope off; at most 25
  int sustain_node = -1;  // held there until note off; -1 = none
};

enum class NewNoteAction : std::uint8_t { cut = 0, keep = 1, off = 2, fade = 3 };

struct Instrument {
  std::string name;
  std::uint8_t sample = 1;  // 1-based, played on every key
  NewNoteAction new_note_action = NewNoteAction::cut;
  std::uint16_t fadeout = 0;  // 0..128: volume lost per tick after note off, of 1024
  std::uint8_t global_volume = 128;
  Envelope volume;
};

struct Sample {
  std::string name;
  std::vector<std::int16_t> pcm;
  std::uint32_t c5_speed = 44100;  // playback rate of note 60
  std::uint8_t volume = 64;
  std::uint8_t global_volume = 64;
  bool loop = false;
  std::uint32_t loop_begin = 0;
  std::uint32_t loop_end = 0;  // one past the last looped sample
  std::uint8_t vibrato_speed = 0;
  std::uint8_t vibrato_depth = 0;
  std::uint8_t vibrato_rate = 0;
};

struct Module {
  std::string name;
  std::uint8_t speed = 6;
  std::uint8_t tempo = 125;
  std::uint8_t global_volume = 128;
  std::uint8_t mix_volume = 48;
  std::vector<std::uint8_t> channel_pan;  // 0..64 for each used channel; the rest are disabled
  std::vector<std::uint8_t> orders;  // pattern numbers, ending with kEndOfSong
  std::vector<Instrument> instruments;
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;
};

}  // namespace make_music
