// Standard input, output and error made valid before anything opens a file: a program started with
// one of them closed would otherwise get it back from its first open, and its console lines would land
// in that file.
#pragma once

namespace demo3 {

// Opens /dev/null on each of descriptors 0 to 2 that is closed.
void open_closed_standard_descriptors();

}  // namespace demo3
