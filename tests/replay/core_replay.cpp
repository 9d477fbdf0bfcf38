// The show's core alone, on the test platform, answering each poll as a capture trace recorded it:
// prints the trace the core gives, which equals the recorded one wherever the core computes the same.
// Usage: core_replay TRACE SHOW_DIR. Used to compare machines whose C library or floating point differ.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "demo/entry.h"
#include "support/fake_platform.h"

int main(int argc, char** argv) {
  using namespace demo3;
  if (argc != 3) {
    std::cerr << "usage: core_replay TRACE SHOW_DIR\n";
    return 2;
  }
  testing::FakePlatform fake;
  std::ifstream trace(argv[1]);
  for (std::string line; std::getline(trace, line);) {
    std::istringstream words(line);
    std::string event;
    words >> event;
    if (event == "seed") words >> fake.seed;
    if (event == "key" && fake.key_after_polls < 0)
      fake.key_after_polls = static_cast<int>(fake.statuses.size());
    if (event != "poll") continue;
    PlayStatus status;
    words >> status.position >> status.pattern >> status.row;
    fake.statuses.push_back(status);
  }
  for (const char* name :
       {"KIVI.PCX", "ERROR.PCX", "EARTH.PCX", "FONTMAP.PCX", "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"}) {
    std::ifstream file(std::string(argv[2]) + "/" + name, std::ios::binary);
    fake.files[name] = {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  int status = run_demo(fake.platform(), 1);
  std::cout << "seed " << fake.seed << "\n";
  for (const std::string& event : fake.events) {
    if (event.rfind("sound ", 0) != 0) std::cout << event << "\n";
  }
  return status;
}
