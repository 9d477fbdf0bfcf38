// Turns a parsed score and the band into a module: one pattern per score pattern, channels and
// instruments numbered, chord steps resolved to notes and echo tracks filled in.
#pragma once

#include <vector>

#include "band.h"
#include "it_module.h"
#include "score.h"

namespace make_music {

// Throws ScoreError for what only shows against the band, such as an unknown instrument.
Module arrange(const Score& score, const std::vector<BandMember>& band);

}  // namespace make_music
