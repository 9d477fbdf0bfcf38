// The band: every instrument the score can name, each with its synthesized sample and the
// envelope and note behaviour it is played with.
#pragma once

#include <string>
#include <vector>

#include "it_module.h"

namespace make_music {

struct BandMember {
  std::string name;  // as the score names it
  Sample sample;
  Instrument instrument;  // its `sample` field is set when the module is put together
};

// Always the same members in the same order, with the same sample data.
std::vector<BandMember> make_band();

}  // namespace make_music
