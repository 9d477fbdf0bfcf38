// demo3-capture's command line as command-line tools answer: "Usage:" first in the help, each flag's
// text in one column, and status 2 for a usage error.
#pragma once

#include <CLI/CLI.hpp>

namespace demo3 {

// Exit statuses of demo3-capture besides the show's own 0 and 1.
constexpr int kUsageError = 2;

// The help's layout: the usage line, then the description, then the flags; what a flag needs or
// excludes is said in its text, so the names' column keeps its width.
class CaptureHelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
};

// Parses argv into the app's options. False when the program should end at once with `status`:
// 0 after --help or --version (printed), kUsageError after a flag error (said on standard error).
bool parse_command_line(CLI::App& app, int argc, char** argv, int& status);

}  // namespace demo3
