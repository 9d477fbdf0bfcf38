// make_music: reads the score, synthesizes the band and writes the Impulse Tracker module.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "arranger.h"
#include "it_writer.h"
#include "score.h"

// Runs the whole conversion in one pass: score text to parsed score, arranged with the band into a
// Module, then to bytes. The output file is opened only once all bytes exist, so a fault in the
// score leaves an existing module untouched. Exceptions are printed after the score's path, and
// both they and a failed write end with exit code 1.
int main(int argc, char** argv) {
  std::string score_path;
  std::string output_path;
  CLI::App app{"Writes the show's music: the score, played by our own synthesized band, as an .it module."};
  app.add_option("score", score_path, "The score text")->required()->check(CLI::ExistingFile);
  app.add_option("output", output_path, "The module to write")->required();
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(score_path);
  std::stringstream text;
  text << in.rdbuf();
  try {
    const make_music::Module module =
        make_music::arrange(make_music::parse_score(text.str()), make_music::make_band());
    const std::vector<std::uint8_t> bytes = make_music::write_it(module);
    std::ofstream out(output_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "make_music: cannot write " << output_path << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << score_path << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
