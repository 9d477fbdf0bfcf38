// Fuzz target: the whole show on the tests' in-memory platform. The input gives the seed, the seven
// pictures (any bytes, or missing) and the play statuses the polls answer with; when they run out the
// music is at position 29 and the show ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demo/entry.h"
#include "support/fake_platform.h"

namespace {

// Takes the input's bytes from the front; past the end it gives zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
  std::uint8_t take() { return left_ > 0 ? (--left_, *data_++) : 0; }
  std::vector<std::uint8_t> take(std::size_t count) {
    count = std::min(count, left_);
    std::vector<std::uint8_t> bytes(data_, data_ + count);
    data_ += count;
    left_ -= count;
    return bytes;
  }
  bool empty() const { return left_ == 0; }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes input(data, size);
  demo3::testing::FakePlatform machine;
  machine.frame_crcs = false;
  machine.seed = 0;
  for (int i = 0; i < 4; ++i) machine.seed = machine.seed << 8 | input.take();
  for (const char* name :
       {"KIVI.PCX", "ERROR.PCX", "EARTH.PCX", "FONTMAP.PCX", "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"}) {
    // A length of 0 leaves the picture missing; the largest is well past a full picture's size.
    std::size_t length = input.take() * 300u;
    if (length > 0) machine.files[name] = input.take(length);
  }
  // Two bytes a poll: the position (30 and 31 stand for two of those above 29) and the row.
  demo3::PlayStatus status;
  while (!input.empty()) {
    std::uint8_t position = input.take() % 32;
    status.position = position < 30 ? position : position * 8;
    status.pattern = status.position;
    status.row = input.take() % 64;
    machine.statuses.push_back(status);
  }
  // The last status repeats for every poll after it.
  status.position = 29;
  machine.statuses.push_back(status);
  demo3::run_demo(machine.platform(), 1);
  return 0;
}
