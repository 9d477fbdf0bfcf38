// The arguments read for --help and --version alone, and the texts those two answer with.
#include "platform/realtime/command_line.h"

#include <string_view>

#include "build_config.h"
#include "platform/common/data_directories.h"

namespace demo3 {

// Starts at 1 to pass over the program's name. Arguments must match whole: "foo -V --help" skips
// foo and answers with the version, while "--helpme" counts as any other argument.
CommandLineRequest read_command_line(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // As a string_view, the == below compares the characters; on the bare pointers it would
    // compare addresses.
    std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return CommandLineRequest::help;
    if (argument == "--version" || argument == "-V") return CommandLineRequest::version;
  }
  return CommandLineRequest::show;
}

std::string help_text() {
  std::string directories;
  // One indented line for each directory, in the order data_directories() gives them. The fixed
  // text below names the user's directory before the installed one, so a change of that order has
  // to be made in both places.
  for (const auto& directory : data_directories()) directories += "  " + directory.string() + "\n";
  // The adjacent literals join into one at compile time, and the + after them works only because
  // `directories` is a std::string. Its last line already ends in a newline, so the "\n" added
  // after it leaves a blank line before the closing sentence.
  return "Usage: demo3 [-h | --help | -V | --version | ANYTHING]\n"
         "\n"
         "Plays the show in a window with sound: a tracker module and, in step with it, 320x200\n"
         "256-colour effects. Alt+Enter or F11 switches between window and full screen. The show\n"
         "ends by itself at the end of the music; any other key, the window's close button or Ctrl+C\n"
         "ends it earlier.\n"
         "\n"
         "  (no argument)  detect the default sound output and start\n"
         "  -h, --help     print this help and exit\n"
         "  -V, --version  print the version and exit\n"
         "  ANYTHING       any other argument first opens the sound setup dialog in the terminal:\n"
         "                 output, mixing rate, quality, mono or stereo, window or full screen,\n"
         "                 scaling at 4:3 or pixel-perfect\n"
         "                 (arrow keys and Enter; Esc quits)\n"
         "\n"
         "DEMO3_SCALING=pixel-perfect in the environment shows each pixel as an exact square block,\n"
         "the largest whole multiple that fits, in a border (16:10); the default, 4:3, scales by a\n"
         "whole multiple and then smoothly to the window.\n"
         "\n"
         "Files: the module compomu6.it and the pictures KIVI.PCX, ERROR.PCX, EARTH.PCX, FONTMAP.PCX,\n"
         "TEDDY1.PCX, TEDDY2.PCX and TEDDY3.PCX, each looked up without regard to letter case first\n"
         "in the current directory (a file of your own there is used instead of the show's), then\n"
         "in the user's data directory ($XDG_DATA_HOME/demo3, by default ~/.local/share/demo3), then\n"
         "in the installed one. After the current directory, here, these are:\n" +
         directories + "\n" + "demo3-capture renders the same show offline; see demo3-capture --help.\n";
}

// The first literal is made a std::string so that + joins text. The newline belongs to the text
// because main prints it with fputs, which adds none.
std::string version_text() { return std::string("demo3 ") + kProjectVersion + "\n"; }

}  // namespace demo3
