// Resolves each step of each track to pattern cells.
#include "arranger.h"

#include <algorithm>

namespace make_music {
namespace {

// Borrows the score and the band by reference, so both must outlive it; the free arrange() builds
// one and runs it in a single expression. Band order is the numbering: member i becomes sample and
// instrument i + 1 throughout the module.
class Arranger {
 public:
  Arranger(const Score& score, const std::vector<BandMember>& band) : score_(score), band_(band) {}

  Module run() {
    Module module;
    module.name = score_.title;
    module.speed = static_cast<std::uint8_t>(score_.speed);
    module.tempo = static_cast<std::uint8_t>(score_.tempo);
    module.global_volume = static_cast<std::uint8_t>(score_.global_volume);
    module.mix_volume = static_cast<std::uint8_t>(score_.mix_volume);
    for (std::size_t i = 0; i < band_.size(); ++i) {
      module.samples.push_back(band_[i].sample);
      module.instruments.push_back(band_[i].instrument);
      module.instruments.back().sample = static_cast<std::uint8_t>(i + 1);
    }
    // Needs the samples already in place. The pair holds the level, then the score line to report
    // for an unknown name; instrument numbers start at 1, hence the subtraction.
    for (const auto& [name, level] : score_.mix)
      module.samples[instrument_number(name, level.second) - 1u].global_volume =
          static_cast<std::uint8_t>(level.first);
    // The count is the highest end of any track, so a gap between tracks still gets channels,
    // panned to the centre at 32.
    int channels = 0;
    for (const Track& track : score_.tracks)
      channels = std::max(channels, track.first_channel + track.channel_count);
    module.channel_pan.assign(static_cast<std::size_t>(channels), 32);
    for (const Track& track : score_.tracks)
      for (int c = 0; c < track.channel_count; ++c)
        module.channel_pan[static_cast<std::size_t>(track.first_channel + c)] =
            static_cast<std::uint8_t>(pan(track, c));
    for (const ScorePattern& pattern : score_.patterns) module.patterns.push_back(arrange(pattern, channels));
    // Orders hold indexes into the score's pattern list, which match the module's because patterns
    // were appended in the same sequence.
    for (const std::string& name : score_.order) {
      const auto it = std::find_if(score_.patterns.begin(), score_.patterns.end(),
                                   [&name](const ScorePattern& p) { return p.name == name; });
      module.orders.push_back(static_cast<std::uint8_t>(it - score_.patterns.begin()));
    }
    module.orders.push_back(kEndOfSong);
    return module;
  }

 private:
  // Counts from 1 because 0 in a cell means no instrument.
  std::uint8_t instrument_number(const std::string& name, int line) const {
    const auto it =
        std::find_if(band_.begin(), band_.end(), [&name](const BandMember& m) { return m.name == name; });
    if (it == band_.end()) throw ScoreError(line, "the band has no instrument '" + name + "'");
    return static_cast<std::uint8_t>(it - band_.begin() + 1);
  }

  // Spreads a group evenly around the track's pan. With pan 32, spread 20 and three channels the
  // offsets are -20, 0 and 20, giving 12, 32 and 52. A single channel returns early, as the
  // division would be by zero.
  static int pan(const Track& track, int voice) {
    if (track.channel_count < 2) return track.pan;
    const int offset = track.spread * (2 * voice - (track.channel_count - 1)) / (track.channel_count - 1);
    return std::clamp(track.pan + offset, 0, 64);
  }

  Pattern arrange(const ScorePattern& pattern, int channels) const {
    Pattern out;
    out.rows.assign(kRows, std::vector<Cell>(static_cast<std::size_t>(channels)));
    for (const auto& [name, steps] : pattern.tracks) {
      const Track& track = *std::find_if(score_.tracks.begin(), score_.tracks.end(),
                                         [&name = name](const Track& t) { return t.name == name; });
      const int line = pattern.track_lines.at(name);
      for (int row = 0; row < kRows; ++row)
        for (int c = 0; c < track.channel_count; ++c)
          out.rows[row][static_cast<std::size_t>(track.first_channel + c)] =
              cell(track, steps[static_cast<std::size_t>(row)], pattern.chords[static_cast<std::size_t>(row)],
                   c, line, row);
    }
    // Echoes copy finished cells, so they wait until the tracks' own steps are filled in. An echo
    // of another echo gets the copied notes only if that other track stands earlier in the score's
    // list.
    for (const Track& echo : score_.tracks)
      if (!echo.echo_of.empty()) add_echo(out, echo);
    return out;
  }

  // Channel `voice` of a group: chord tones climb one per channel; everything else but note
  // off and cut plays on the group's first channel only. A track's accents scale the volume by row.
  Cell cell(const Track& track, const Step& step, const std::optional<Chord>& chord, int voice, int line,
            int row) const {
    using Kind = Step::Kind;
    Cell out;
    const bool everywhere = step.kind == Kind::chord_tone || step.kind == Kind::off || step.kind == Kind::cut;
    // The step's command is left out here too, so a plain note's effect sits on the first channel,
    // while chord tones, offs and cuts repeat theirs on each.
    if (voice > 0 && !everywhere) return out;
    // Set before the switch so that rests, offs and cuts, which return early, still carry the
    // command. 'A' gives 1, 'D' gives 4.
    if (step.command != 0) {
      out.command = static_cast<std::uint8_t>(step.command - 'A' + 1);
      out.parameter = step.parameter;
    }
    std::string instrument = step.instrument.empty() ? track.instrument : step.instrument;
    int volume = step.volume >= 0 ? step.volume : track.volume;
    int note = 0;
    const bool needs_chord =
        step.kind == Kind::chord_tone || step.kind == Kind::root || step.kind == Kind::root_up;
    if (needs_chord && !chord)
      throw ScoreError(line, "a chord step on track '" + track.name + "' where no chord is set");
    switch (step.kind) {
      case Kind::rest:
        return out;
      case Kind::off:
        out.note = kNoteOff;
        return out;
      case Kind::cut:
        out.note = kNoteCut;
        return out;
      // Halving comes before any accent, and applies to a step's own volume as well as the
      // track's.
      case Kind::ghost:
        volume /= 2;
        [[fallthrough]];
      case Kind::hit:
        note = track.hit_note;
        break;
      case Kind::alternate:
        if (track.alternate.empty())
          throw ScoreError(line, "track '" + track.name + "' has no 'alt' instrument for 'y'");
        instrument = track.alternate;
        note = track.hit_note;
        break;
      case Kind::note:
        note = step.value;
        break;
      case Kind::chord_tone:
        // A step value of 1 on a three-channel group gives tones 1, 2 and 3, counted from 0 at the
        // floor note.
        note = chord_tone(*chord, track.floor_note, step.value + voice);
        break;
      case Kind::root:
      case Kind::root_up:
        note = chord_bass(*chord, track.floor_note) + (step.kind == Kind::root_up ? 12 : 0);
        break;
    }
    // Must come before the narrowing cast, where a negative note would wrap round and a large one
    // could land on the cut or off marker.
    if (note < 0 || note > 119)
      throw ScoreError(line, "a note outside C-0..B-9 on track '" + track.name + "'");
    out.note = static_cast<std::uint8_t>(note);
    out.instrument = instrument_number(instrument, line);
    // Accents repeat down the rows: with 64 and 48, a volume of 40 stays 40 on even rows and drops
    // to 30 on odd ones.
    if (!track.accents.empty())
      volume = volume * track.accents[static_cast<std::size_t>(row) % track.accents.size()] / 64;
    out.volume = static_cast<std::uint8_t>(volume);
    return out;
  }

  // Notes that would echo past the pattern's end are dropped: patterns are reused in the order.
  void add_echo(Pattern& out, const Track& echo) const {
    const Track& source = *std::find_if(score_.tracks.begin(), score_.tracks.end(),
                                        [&echo](const Track& t) { return t.name == echo.echo_of; });
    const auto from = static_cast<std::size_t>(source.first_channel);
    const auto to = static_cast<std::size_t>(echo.first_channel);
    // Only the source's first channel is copied. Empty cells are copied too, replacing whatever
    // the echo track's first channel held from row echo_delay on.
    for (int row = kRows - 1 - echo.echo_delay; row >= 0; --row) {
      Cell cell = out.rows[static_cast<std::size_t>(row)][from];
      cell.command = 0;
      cell.parameter = 0;
      // Note offs and cuts have no volume, and scaling their 255 marker would turn it into another
      // value. A volume of 48 at echo volume 32 becomes 24.
      if (cell.volume != kNoVolume) cell.volume = static_cast<std::uint8_t>(cell.volume * echo.volume / 64);
      out.rows[static_cast<std::size_t>(row + echo.echo_delay)][to] = cell;
    }
  }

  const Score& score_;
  const std::vector<BandMember>& band_;
};

}  // namespace

Module arrange(const Score& score, const std::vector<BandMember>& band) {
  return Arranger(score, band).run();
}

}  // namespace make_music
