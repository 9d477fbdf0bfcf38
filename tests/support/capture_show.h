// A show directory for capture tests (a small module and seven plain pictures) and a capture run
// over it that answers the exit status, the console and the trace's lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/offline/capture.h"
#include "support/mod_fixture.h"
#include "support/temp_dir.h"

namespace demo3::testing {

std::string slurp(const std::filesystem::path& path);
std::vector<std::string> lines_of(const std::string& text);

// The module (1 tick per row, so an order lasts 1.28 s) and seven plain pictures.
class CaptureShow : public ::testing::Test {
 protected:
  void SetUp() override { write_show(straight_song(31, 1)); }
  void write_show(const ModFixture& song);

  struct Result {
    int status;
    std::string console;
    std::vector<std::string> trace;
  };
  // Runs in the show directory with seed 1234 unless the options give one; the trace goes to `out`.
  Result run(CaptureOptions options, const std::string& trace_name = "trace.txt");

  TempDir show;
  TempDir out;
};

}  // namespace demo3::testing
