// The capture tests' show directory and run.
#include "support/capture_show.h"

#include <fstream>
#include <sstream>

#include "support/pcx_fixture.h"

namespace demo3::testing {

// Prepares a complete show on disk from generated data, runs a capture over it and hands back what
// the run left behind. SetUp writes the show before the test body, and a test that wants another
// song calls write_show again, which overwrites the module, before it calls run. The trace is read
// back only after run_capture has returned.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void CaptureShow::write_show(const ModFixture& song) {
  write_file(show / "compomu6.it", make_mod(song));
  Frame picture{};
  // Pixel 330 is row 1, column 10, so it gets colour 11. Neighbours in a row differ and stay below
  // 192, so the PCX rows hold no runs.
  for (int i = 0; i < kFrameSize; ++i) picture[i] = static_cast<std::uint8_t>((i / 320 + i % 320) % 190);
  Palette palette{};
  for (int i = 0; i < kPaletteSize; ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
  for (const char* name :
       {"KIVI.PCX", "ERROR.PCX", "EARTH.PCX", "FONTMAP.PCX", "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"}) {
    write_file(show / name, pcx_file(picture, palette));
  }
}

CaptureShow::Result CaptureShow::run(CaptureOptions options, const std::string& trace_name) {
  options.directory = show.path();
  options.trace_path = (out / trace_name).string();
  if (!options.seed) options.seed = 1234;
  ::testing::internal::CaptureStdout();
  int status = run_capture(options);
  std::string console = ::testing::internal::GetCapturedStdout();
  return {status, console, lines_of(slurp(out / trace_name))};
}

}  // namespace demo3::testing
