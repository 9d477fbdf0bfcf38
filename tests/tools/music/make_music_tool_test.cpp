// The make_music program as the build runs it: the same score gives the same bytes, quickly,
// and a faulty score stops it with the line of the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "generated_module.h"

namespace make_music_test {
namespace {

namespace fs = std::filesystem;

// The built program is run through the shell on real files, and its exit status, error text and
// output file are compared with what the score should give. Temporary names carry the process id,
// so test processes running at the same time do not overwrite each other's files. Each test
// removes the files it made at its end.
fs::path temp_path(const std::string& name) {
  return fs::temp_directory_path() / ("make_music-" + std::to_string(getpid()) + "-" + name);
}

// Single quotes keep paths with spaces whole, so a path must not contain a single quote itself.
// The result is the status from std::system, not the plain exit code, so callers only compare it
// with 0.
int run_tool(const std::string& score, const fs::path& output, const fs::path& errors) {
  const std::string command = std::string("'") + MAKE_MUSIC_TOOL + "' '" + score + "' '" + output.string() +
                              "' 2> '" + errors.string() + "'";
  return std::system(command.c_str());
}

TEST(MakeMusicTool, WritesTheSameBytesEveryRunWithinAFewSeconds) {
  const fs::path first = temp_path("first.it"), second = temp_path("second.it"), errors = temp_path("errors");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run_tool(MAKE_MUSIC_SCORE, first, errors), 0);
  // Only the first run is timed; the second exists for the byte comparison.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run_tool(MAKE_MUSIC_SCORE, second, errors), 0);
  const std::vector<std::uint8_t> bytes = read_bytes(first.string());
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes, read_bytes(second.string()));
  // Also catches a module left over from an earlier score or program.
  EXPECT_EQ(bytes, module_bytes()) << "the build's module is not the score's";
  EXPECT_LT(took.count(), 5.0);
  for (const fs::path& p : {first, second, errors}) fs::remove(p);
}

TEST(MakeMusicTool, AFaultyScoreFailsWithItsLineAndWritesNothing) {
  const fs::path score = temp_path("bad.score"), output = temp_path("bad.it"), errors = temp_path("errors");
  std::ofstream(score) << "tempo 125\ntrack k channel 1 instrument kick\npattern a\n k x . .\nend\n";
  EXPECT_NE(run_tool(score.string(), output, errors), 0);
  std::ifstream in(errors);
  const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("score line 4"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(output));
  // The output is not in this list because the tool must not have created it.
  for (const fs::path& p : {score, errors}) fs::remove(p);
}

}  // namespace
}  // namespace make_music_test
