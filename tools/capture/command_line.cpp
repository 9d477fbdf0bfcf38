// CLI11 prints the description before the usage line and a flag's needs beside its name, which
// pushes its text out of the column; both are laid out here as other command-line tools do.
#include "tools/capture/command_line.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace demo3 {
namespace {

// In the order of their names, whatever the order of the options in memory.
std::string option_names(const std::set<CLI::Option*>& options) {
  std::vector<std::string> sorted;
  for (const CLI::Option* option : options) sorted.push_back(option->get_name());
  std::sort(sorted.begin(), sorted.end());
  std::string names;
  for (const std::string& name : sorted) names += (names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace

std::string CaptureHelpFormatter::make_help(const CLI::App* app, std::string name,
                                            CLI::AppFormatMode mode) const {
  if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
  std::ostringstream out;
  out << make_usage(app, name) << '\n'
      << make_description(app) << make_positionals(app) << make_groups(app, mode)
      << make_subcommands(app, mode) << '\n'
      << make_footer(app);
  return out.str();
}

std::string CaptureHelpFormatter::make_option_opts(const CLI::Option* option) const {
  std::string opts;
  if (option->get_type_size() == 0) return opts;
  if (!option->get_type_name().empty()) opts += " " + get_label(option->get_type_name());
  if (!option->get_default_str().empty()) opts += "=" + option->get_default_str();
  return opts;
}

std::string CaptureHelpFormatter::make_option_desc(const CLI::Option* option) const {
  std::string description = option->get_description();
  std::string needs = option_names(option->get_needs());
  std::string excludes = option_names(option->get_excludes());
  std::string notes;
  if (!needs.empty()) notes += get_label("Needs") + ": " + needs;
  if (!excludes.empty()) notes += (notes.empty() ? "" : "  ") + get_label("Excludes") + ": " + excludes;
  if (!notes.empty()) description += "\n" + notes;
  return description;
}

bool parse_command_line(CLI::App& app, int argc, char** argv, int& status) {
  try {
    app.parse(argc, argv);
    return true;
  } catch (const CLI::ParseError& error) {
    // Prints the help or version to standard output, an error with a hint to standard error.
    status = app.exit(error) == 0 ? 0 : kUsageError;
    return false;
  }
}

}  // namespace demo3
