// The score's text format: statements one per line, '#' comments, and lines that begin with '|'
// continuing the statement above them bar by bar.
#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <sstream>

#include "score.h"

namespace make_music {
namespace {

// Reads the score text into a Score in two stages. split_statements cuts the text into word tokens
// that remember their line, joining continuation lines; Parser then walks the statements once,
// from top to bottom. Tracks and lines must therefore be defined above their use, while the order
// may name patterns that come later, because check_order runs at the end. Steps pass through
// parse_step and expand, and are repeated to fill 64 rows. Chord tones stay as indexes beside the
// row's chord. The first fault throws ScoreError.
struct Token {
  std::string text;
  int line;
};

using Statement = std::vector<Token>;

// A comment starts at a '#' that begins a word, so sharps such as G#4 stay.
std::string without_comment(const std::string& physical) {
  // A '#' inside a word is passed over and the search goes on: "G#4 #lead" keeps "G#4 " and drops
  // the rest.
  for (std::size_t at = physical.find('#'); at != std::string::npos; at = physical.find('#', at + 1))
    if (at == 0 || std::isspace(static_cast<unsigned char>(physical[at - 1]))) return physical.substr(0, at);
  return physical;
}

std::vector<Statement> split_statements(const std::string& text) {
  std::vector<Statement> statements;
  std::istringstream in(text);
  std::string physical;
  // Blank and comment lines are counted too, so the numbers in errors match the text.
  for (int line = 1; std::getline(in, physical); ++line) {
    physical = without_comment(physical);
    std::istringstream words(physical);
    Statement tokens;
    for (std::string word; words >> word;) tokens.push_back({word, line});
    if (tokens.empty()) continue;
    // Only a '|' standing alone as a word continues a statement. It is kept as a token, so expand
    // can check that the break falls on a whole bar.
    if (tokens.front().text == "|") {
      if (statements.empty()) throw ScoreError(line, "a '|' continuation with nothing to continue");
      statements.back().insert(statements.back().end(), tokens.begin(), tokens.end());
    } else {
      statements.push_back(std::move(tokens));
    }
  }
  return statements;
}

// The whole token must be a number: from_chars stops at the first foreign character, so "12a"
// fails on `at != end`. Empty text and values too big for an int fail through `error`.
int parse_int(const Token& token, int low, int high) {
  int value = 0;
  const char* end = token.text.data() + token.text.size();
  const auto [at, error] = std::from_chars(token.text.data(), end, value);
  if (error != std::errc{} || at != end || value < low || value > high)
    throw ScoreError(token.line, "'" + token.text + "' is not a number from " + std::to_string(low) + " to " +
                                     std::to_string(high));
  return value;
}

int parse_note_token(const Token& token) {
  const std::optional<int> note = parse_note(token.text);
  if (!note) throw ScoreError(token.line, "'" + token.text + "' is not a note name");
  return *note;
}

// base[:volume][!Cxx][*count], e.g. "x", "C#5:40", ".!F04", "0*4".
std::pair<Step, int> parse_step(const Token& token) {
  std::string text = token.text;
  int count = 1;
  Step step;
  // Cuts the part after the last `mark` off `text` and returns it. A mark in first place is no
  // suffix, as a step needs a base before it.
  auto split_suffix = [&text](char mark) -> std::optional<std::string> {
    const auto at = text.rfind(mark);
    if (at == std::string::npos || at == 0) return std::nullopt;
    std::string suffix = text.substr(at + 1);
    text.resize(at);
    return suffix;
  };
  // Suffixes are peeled from the right, so they must be written in the order volume, effect,
  // count. "x:40!F04*2" gives count 2, then effect F with parameter 4, then volume 40, and leaves
  // "x". In another order, a suffix would end up inside the text of its neighbour.
  if (auto repeat = split_suffix('*')) count = parse_int({*repeat, token.line}, 1, kRows);
  if (auto command = split_suffix('!')) {
    if (command->size() != 3 || (*command)[0] < 'A' || (*command)[0] > 'Z' ||
        !std::all_of(command->begin() + 1, command->end(), [](char c) { return std::isxdigit(c); }))
      throw ScoreError(token.line, "'" + *command + "' is not an effect like Q03");
    step.command = (*command)[0];
    // The two characters were checked as hex digits above, so stoi cannot throw and the value fits
    // a byte.
    step.parameter = static_cast<std::uint8_t>(std::stoi(command->substr(1), nullptr, 16));
  }
  if (auto volume = split_suffix(':')) step.volume = parse_int({*volume, token.line}, 0, 64);

  using Kind = Step::Kind;
  static const std::map<std::string, Kind> kSymbols = {
      {".", Kind::rest},  {"=", Kind::off},       {"^", Kind::cut},  {"x", Kind::hit},
      {"o", Kind::ghost}, {"y", Kind::alternate}, {"r", Kind::root}, {"R", Kind::root_up}};
  // The base is tried as a symbol, then as a single digit, then as a note name. A digit is kept as
  // a chord tone index, because the chord belongs to the pattern and not to the step.
  if (const auto symbol = kSymbols.find(text); symbol != kSymbols.end()) {
    step.kind = symbol->second;
  } else if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]))) {
    step.kind = Kind::chord_tone;
    step.value = text[0] - '0';
  } else if (const std::optional<int> note = parse_note(text)) {
    step.kind = Kind::note;
    step.value = *note;
  } else {
    throw ScoreError(token.line, "'" + token.text + "' is neither a step nor a line defined above");
  }
  return {step, count};
}

class Parser {
 public:
  Score run(const std::string& text) {
    const std::vector<Statement> statements = split_statements(text);
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const Statement& s = statements[i];
      const std::string& keyword = s[0].text;
      if (keyword == "pattern") {
        // read_pattern returns the index of the pattern's 'end', and the loop's ++i then steps
        // past it.
        i = read_pattern(statements, i);
      } else if (keyword == "end") {
        throw ScoreError(s[0].line, "'end' outside a pattern");
      } else {
        read_setting(s);
      }
    }
    check_order();
    // The score is moved out, so a Parser serves for one run.
    return std::move(score_);
  }

 private:
  void read_setting(const Statement& s) {
    const std::string& keyword = s[0].text;
    // Each name maps to the field it sets and its allowed range. A repeated setting overwrites the
    // earlier value.
    const std::map<std::string, std::pair<int*, std::pair<int, int>>> numbers = {
        {"speed", {&score_.speed, {1, 255}}},
        {"tempo", {&score_.tempo, {32, 255}}},
        {"global_volume", {&score_.global_volume, {0, 128}}},
        {"mix_volume", {&score_.mix_volume, {0, 128}}}};
    if (const auto number = numbers.find(keyword); number != numbers.end()) {
      expect_arguments(s, 1);
      *number->second.first = parse_int(s[1], number->second.second.first, number->second.second.second);
    } else if (keyword == "title") {
      for (std::size_t i = 1; i < s.size(); ++i) score_.title += (i > 1 ? " " : "") + s[i].text;
    } else if (keyword == "track") {
      read_track(s);
    } else if (keyword == "line") {
      if (s.size() < 3) throw ScoreError(s[0].line, "a line needs a name and steps");
      if (lines_.count(s[1].text)) throw ScoreError(s[1].line, "line '" + s[1].text + "' is defined twice");
      // Steps are expanded when the line is defined. A line can thus use lines above it but never
      // itself, as its name is entered only after expand returns.
      lines_[s[1].text] = expand(s, 2);
    } else if (keyword == "mix") {
      // With the keyword counted, whole pairs always give an odd size.
      if (s.size() < 3 || s.size() % 2 == 0)
        throw ScoreError(s[0].line, "'mix' takes pairs of instrument and level");
      for (std::size_t i = 1; i + 1 < s.size(); i += 2)
        score_.mix[s[i].text] = {parse_int(s[i + 1], 0, 64), s[i].line};
    } else if (keyword == "order") {
      // Only collected here, since the patterns may not have been read yet. Several 'order'
      // statements add up to one list.
      for (std::size_t i = 1; i < s.size(); ++i) order_tokens_.push_back(s[i]);
    } else {
      throw ScoreError(s[0].line, "unknown statement '" + keyword + "'");
    }
  }

  static void expect_arguments(const Statement& s, std::size_t n) {
    if (s.size() != n + 1)
      throw ScoreError(s[0].line, "'" + s[0].text + "' takes " + std::to_string(n) + " argument(s)");
  }

  void read_track(const Statement& s) {
    if (s.size() < 2) throw ScoreError(s[0].line, "a track needs a name");
    Track track;
    track.name = s[1].text;
    track.line = s[0].line;
    if (find_track(track.name)) throw ScoreError(s[1].line, "track '" + track.name + "' is defined twice");
    bool has_channel = false;
    // Options come as key and value, hence the step of two; 'echo' takes a third token and
    // advances `i` once more.
    for (std::size_t i = 2; i < s.size(); i += 2) {
      const std::string& key = s[i].text;
      if (i + 1 >= s.size()) throw ScoreError(s[i].line, "track option '" + key + "' needs a value");
      const Token& value = s[i + 1];
      if (key == "channel") {
        track.first_channel = parse_int(value, 1, kMaxTrackChannel) - 1;
        has_channel = true;
      } else if (key == "channels") {
        const auto dash = value.text.find('-');
        if (dash == std::string::npos) throw ScoreError(value.line, "channels are written like 6-8");
        // Channels are written from 1 and stored from 0. For "6-8", first_channel is 5, `last` is
        // 8 and the count is 3. The lower bound for `last` is the first channel as written, so a
        // group has at least one channel.
        track.first_channel = parse_int({value.text.substr(0, dash), value.line}, 1, kMaxTrackChannel) - 1;
        const int last =
            parse_int({value.text.substr(dash + 1), value.line}, track.first_channel + 1, kMaxTrackChannel);
        track.channel_count = last - track.first_channel;
        has_channel = true;
      } else if (key == "instrument") {
        track.instrument = value.text;
      } else if (key == "alt") {
        track.alternate = value.text;
      } else if (key == "hit") {
        track.hit_note = parse_note_token(value);
      } else if (key == "floor") {
        track.floor_note = parse_note_token(value);
      } else if (key == "volume") {
        track.volume = parse_int(value, 0, 64);
      } else if (key == "pan") {
        track.pan = parse_int(value, 0, 64);
      } else if (key == "spread") {
        track.spread = parse_int(value, 0, 32);
      } else if (key == "accents") {
        track.accents = parse_accents(value);
      } else if (key == "echo") {
        // The track being read is not in the list yet, so it cannot echo itself. Refusing echoes
        // of echoes means that one lookup always reaches a track with steps of its own.
        const Track* source = find_track(value.text);
        if (!source || !source->echo_of.empty())
          throw ScoreError(value.line, "an echo needs a track defined above that is no echo itself");
        if (i + 2 >= s.size()) throw ScoreError(value.line, "an echo needs its delay in rows");
        track.echo_of = value.text;
        track.echo_delay = parse_int(s[i + 2], 1, kRows - 1);
        // Takes over the source's instrument. An 'instrument' option after 'echo' replaces it, one
        // before is overwritten.
        track.instrument = source->instrument;
        ++i;
      } else {
        throw ScoreError(s[i].line, "unknown track option '" + key + "'");
      }
    }
    if (!has_channel) throw ScoreError(s[0].line, "track '" + track.name + "' needs a channel");
    if (track.instrument.empty())
      throw ScoreError(s[0].line, "track '" + track.name + "' needs an instrument");
    // Two half-open channel ranges overlap when each begins before the other ends. Channels 6-8
    // are [5, 8) and channel 9 is [8, 9): 8 < 8 is false, so they do not clash.
    for (const Track& other : score_.tracks)
      if (track.first_channel < other.first_channel + other.channel_count &&
          other.first_channel < track.first_channel + track.channel_count)
        throw ScoreError(s[0].line, "track '" + track.name + "' shares a channel with '" + other.name + "'");
    score_.tracks.push_back(track);
  }

  // "64,40,52,40": the volume of the steps on each row, in 64ths, repeating; the count divides a bar.
  static std::vector<int> parse_accents(const Token& value) {
    std::vector<int> accents;
    std::istringstream in(value.text);
    for (std::string level; std::getline(in, level, ',');)
      accents.push_back(parse_int({level, value.line}, 0, 64));
    // A count that divides 16 makes the accents start afresh on every bar.
    if (accents.empty() || kRowsPerBar % accents.size() != 0)
      throw ScoreError(value.line, "accents need 1, 2, 4, 8 or 16 levels, like 64,40,52,40");
    return accents;
  }

  // Sees only the tracks read so far. The pointer leads into score_.tracks and is invalid once
  // another track is added.
  const Track* find_track(const std::string& name) const {
    const auto it = std::find_if(score_.tracks.begin(), score_.tracks.end(),
                                 [&name](const Track& t) { return t.name == name; });
    return it == score_.tracks.end() ? nullptr : &*it;
  }

  // Items: defined line names, steps, '@volume' and '%instrument' for the steps after them, and '|'
  // bar marks, which must fall on whole bars.
  std::vector<Step> expand(const Statement& s, std::size_t from) const {
    std::vector<Step> steps;
    // Both defaults last until the next '@' or '%' or the end of the statement; -1 and an empty
    // name mean none is set.
    int volume = -1;
    std::string instrument;
    for (std::size_t i = from; i < s.size(); ++i) {
      const Token& token = s[i];
      if (token.text == "|") {
        if (steps.size() % kRowsPerBar != 0)
          throw ScoreError(token.line, "bar mark after " + std::to_string(steps.size()) +
                                           " steps, not on a whole bar of 16");
        continue;
      }
      if (token.text[0] == '@' && token.text.size() > 1) {
        volume = parse_int({token.text.substr(1), token.line}, 0, 64);
        continue;
      }
      if (token.text[0] == '%' && token.text.size() > 1) {
        instrument = token.text.substr(1);
        continue;
      }
      std::vector<Step> items;
      // Line names are looked up before steps, so a line called "x" hides the step 'x'. The whole
      // token must match, so a count or volume suffix cannot be put on a line name.
      if (const auto line = lines_.find(token.text); line != lines_.end()) {
        items = line->second;
      } else {
        const auto [step, count] = parse_step(token);
        items.assign(static_cast<std::size_t>(count), step);
      }
      // Only gaps are filled: a volume or instrument set on the step, or inside a named line, wins
      // over the surrounding '@' or '%'.
      for (Step& step : items) {
        if (step.volume < 0) step.volume = volume;
        if (step.instrument.empty()) step.instrument = instrument;
      }
      steps.insert(steps.end(), items.begin(), items.end());
    }
    return steps;
  }

  std::size_t read_pattern(const std::vector<Statement>& statements, std::size_t at) {
    const Statement& head = statements[at];
    expect_arguments(head, 1);
    ScorePattern pattern;
    pattern.name = head[1].text;
    pattern.line = head[0].line;
    if (std::any_of(score_.patterns.begin(), score_.patterns.end(),
                    [&pattern](const ScorePattern& p) { return p.name == pattern.name; }))
      throw ScoreError(head[1].line, "pattern '" + pattern.name + "' is defined twice");
    // Inside a pattern each statement must be 'end', 'chords' or a track name, so a forgotten
    // 'end' shows up at the next setting or pattern.
    for (++at; at < statements.size(); ++at) {
      const Statement& s = statements[at];
      if (s[0].text == "end") {
        score_.patterns.push_back(std::move(pattern));
        return at;
      }
      if (s[0].text == "chords") {
        read_chords(s, pattern);
        continue;
      }
      const Track* track = find_track(s[0].text);
      if (!track)
        throw ScoreError(s[0].line, "'" + s[0].text + "' is no track (or a pattern lacks its 'end')");
      if (!track->echo_of.empty())
        throw ScoreError(s[0].line,
                         "'" + track->name + "' echoes '" + track->echo_of + "' and has no steps of its own");
      if (pattern.tracks.count(track->name))
        throw ScoreError(s[0].line,
                         "track '" + track->name + "' appears twice in pattern '" + pattern.name + "'");
      const std::vector<Step> steps = expand(s, 1);
      if (steps.empty() || kRows % steps.size() != 0)
        throw ScoreError(s[0].line, "track '" + track->name + "' has " + std::to_string(steps.size()) +
                                        " steps; the count must divide 64");
      std::array<Step, kRows>& rows = pattern.tracks[track->name];
      // Shorter parts repeat to fill the pattern: with 16 steps, row 17 plays step 1 again.
      for (int row = 0; row < kRows; ++row) rows[static_cast<std::size_t>(row)] = steps[row % steps.size()];
      pattern.track_lines[track->name] = s[0].line;
    }
    throw ScoreError(head[0].line, "pattern '" + pattern.name + "' has no 'end'");
  }

  static void read_chords(const Statement& s, ScorePattern& pattern) {
    const std::size_t count = s.size() - 1;
    if (count == 0 || kRows % count != 0) throw ScoreError(s[0].line, "the number of chords must divide 64");
    std::optional<Chord> current;
    for (std::size_t i = 0; i < count; ++i) {
      const Token& token = s[i + 1];
      if (token.text != ".") {
        current = parse_chord(token.text);
        if (!current) throw ScoreError(token.line, "'" + token.text + "' is not a chord name");
      } else if (!current) {
        throw ScoreError(token.line, "'.' continues a chord, but none came before it");
      }
      // Chords share the rows evenly: four chords hold 16 rows each, and '.' extends the one
      // before. Without a 'chords' statement the rows keep no chord.
      const std::size_t span = kRows / count;
      for (std::size_t row = i * span; row < (i + 1) * span; ++row) pattern.chords[row] = current;
    }
  }

  // Needs all patterns read. Names may repeat, and each use is kept in the order.
  void check_order() {
    for (const Token& token : order_tokens_) {
      if (std::none_of(score_.patterns.begin(), score_.patterns.end(),
                       [&token](const ScorePattern& p) { return p.name == token.text; }))
        throw ScoreError(token.line, "the order names '" + token.text + "', which is no pattern");
      score_.order.push_back(token.text);
    }
  }

  static constexpr int kMaxTrackChannel = 64;
  Score score_;
  std::map<std::string, std::vector<Step>> lines_;
  std::vector<Token> order_tokens_;
};

}  // namespace

Score parse_score(const std::string& text) { return Parser().run(text); }

}  // namespace make_music
