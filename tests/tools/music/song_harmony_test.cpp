// The song keeps to its keys: every note of a pitched instrument lies in A minor, with G sharp
// for the E major chord, except in the climax (orders 18 and 19), which is lifted a tone to
// B minor; a slip of a note in the score shows here.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <set>
#include <sstream>
#include <string>

#include "generated_module.h"

namespace make_music_test {
namespace {

TEST(SongHarmony, EveryPitchedNoteIsInAMinorOrIsGSharpAndTheClimaxInBMinor) {
  std::ostringstream log;
  openmpt::module module(module_bytes(), log);
  const std::vector<std::string> instruments = module.get_instrument_names();
  const std::set<std::string> pitched = {"bass", "pad", "lead", "stab", "pluck", "epiano", "drop"};
  const std::set<std::string> a_minor = {"A-", "B-", "C-", "D-", "E-", "F-", "G-", "G#"};
  const std::set<std::string> b_minor = {"B-", "C#", "D-", "E-", "F#", "G-", "A-"};
  const std::set<int> climax = {module.get_order_pattern(18), module.get_order_pattern(19)};
  int notes = 0;
  for (int pattern = 0; pattern < module.get_num_patterns(); ++pattern) {
    const std::set<std::string>& key = climax.count(pattern) ? b_minor : a_minor;
    for (int row = 0; row < module.get_pattern_num_rows(pattern); ++row)
      for (int channel = 0; channel < module.get_num_channels(); ++channel) {
        const int instrument = module.get_pattern_row_channel_command(pattern, row, channel,
                                                                      openmpt::module::command_instrument);
        if (instrument < 1 || !pitched.count(instruments.at(static_cast<std::size_t>(instrument - 1))))
          continue;
        const std::string note =
            module.format_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_note);
        ++notes;
        EXPECT_TRUE(key.count(note.substr(0, 2)))
            << note << " in pattern " << pattern << " row " << row << " channel " << channel + 1;
      }
  }
  EXPECT_GT(notes, 1000);
}

}  // namespace
}  // namespace make_music_test
