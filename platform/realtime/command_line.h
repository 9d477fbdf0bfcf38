// demo3's command line: --help and --version (-h, -V) are answered at once; any other argument is the show's
// own rule, the sound setup dialog before the start.
#pragma once

#include <string>

namespace demo3 {

enum class CommandLineRequest { show, help, version };

// The first --help or --version (or -h, -V) among the arguments wins; without either it is the show.
CommandLineRequest read_command_line(int argc, const char* const* argv);

// The text --help prints, naming the directories the show's files are looked up in.
std::string help_text();

// "demo3 <version>".
std::string version_text();

}  // namespace demo3
