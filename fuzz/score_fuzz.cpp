// Fuzz target: any text as the music's score, read by the score parser and arranged for the band as
// make_music does. A fault in the text must come back as a ScoreError that names its line; anything
// else that escapes, or a crash, is a fault of the tool.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "arranger.h"
#include "band.h"
#include "score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The band's samples are synthesized once: they do not depend on the score.
  static const std::vector<make_music::BandMember> band = make_music::make_band();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    make_music::arrange(make_music::parse_score(text), band);
  } catch (const make_music::ScoreError&) {
  }
  return 0;
}
