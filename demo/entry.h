// The program's entry: start-up in its fixed order, the hand-over to the timeline, the exit path,
// and the failures that end the run from inside a step.
#pragma once

#include <string_view>

namespace demo3 {

struct Demo;
struct Platform;

// Thrown to end the program from inside a step; the entry turns it into the exit status.
struct ProgramEnd {
  int status;
};

// The whole run; answers the exit status.
int run_demo(Platform& platform, int argc);

// Writes the text exactly as given; print_line adds one line end.
void print(Demo& demo, std::string_view text);
void print_line(Demo& demo, std::string_view text);

// Prints the message exactly as given, closes the sound system if it was started, ends with status 1.
[[noreturn]] void fail(Demo& demo, std::string_view message);

}  // namespace demo3
