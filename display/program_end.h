// The end of the program from inside a step: the exit status, the message to print, and on which
// screen it is printed. Only run_demo catches it; it prints the message, then closes the sound.
#pragma once

#include <string>
#include <utility>

namespace demo3 {

// Where a failure's message appears: some failures switch back to text mode first, the others
// print over whatever the display shows.
enum class MessageScreen { as_it_is, text_mode };

struct ProgramEnd {
  ProgramEnd(int exit_status, std::string text, MessageScreen where = MessageScreen::as_it_is)
      : status(exit_status), message(std::move(text)), screen(where) {}

  int status;
  std::string message;  // code page 437, printed exactly as given
  MessageScreen screen;
};

}  // namespace demo3
