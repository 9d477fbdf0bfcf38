// Fuzz target: the whole show on an in-memory platform. The input gives the seed, whether the setup
// dialog is asked for, the seven pictures (any bytes, or missing) and the play statuses the polls
// answer with; when they run out the music is at position 29 and the show ends.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/entry.h"
#include "platform/platform.h"

namespace {

using namespace demo3;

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

class InMemoryPlatform : public DisplayDevice,
                         public SoundLibrary,
                         public Console,
                         public Keyboard,
                         public Clock,
                         public FileSystem {
 public:
  explicit InMemoryPlatform(Bytes& input) : input_(input) {
    for (int i = 0; i < 4; ++i) seed_ = seed_ << 8 | input.take();
    for (const char* name :
         {"KIVI.PCX", "ERROR.PCX", "EARTH.PCX", "FONTMAP.PCX", "TEDDY1.PCX", "TEDDY2.PCX", "TEDDY3.PCX"}) {
      // A length of 0 leaves the picture missing; the largest is well past a full picture's size.
      std::size_t length = input.take() * 300u;
      if (length > 0) files_[name] = input.take(length);
    }
  }
  Platform platform{*this, *this, *this, *this, *this, *this};

  bool set_mode(int) override { return true; }
  void set_palette(const Palette&) override {}
  void wait_retrace() override {}
  void present(const Frame&) override {}
  std::string error() const override { return "no display"; }

  bool MIDASstartup() override { return true; }
  bool MIDASdetectSoundCard() override { return true; }
  bool MIDASconfig() override { return true; }
  int MIDASgetLastError() override { return 0; }
  std::string MIDASgetErrorMessage(int) override { return "no error"; }
  std::uint32_t MIDASgetDisplayRefreshRate() override { return 70086; }
  bool MIDASinit() override { return true; }
  bool MIDASstartBackgroundPlay(int) override { return true; }
  bool MIDASopenChannels(int) override { return true; }
  bool MIDASloadModule(std::string_view) override { return true; }
  int MIDASplayModule(bool) override { return 1; }
  bool MIDASgetPlayStatus(int, PlayStatus& status) override {
    // Two bytes a poll: the position (30 and 31 stand for two of those above 29) and the row.
    if (input_.empty()) {
      status.position = 29;
      return true;
    }
    std::uint8_t position = input_.take() % 32;
    status.position = position < 30 ? position : position * 8;
    status.pattern = status.position;
    status.row = input_.take() % 64;
    return true;
  }
  bool MIDASsetMusicVolume(int, int) override { return true; }
  bool MIDASstopModule(int) override { return true; }
  bool MIDASfreeModule() override { return true; }
  bool MIDASstopBackgroundPlay() override { return true; }
  bool MIDASclose() override { return true; }

  void write(std::string_view) override {}
  bool key_waiting() override { return false; }
  std::int64_t calendar_time() override { return seed_; }
  void wait_ms(int) override {}
  std::optional<std::vector<std::uint8_t>> read_file(std::string_view name) override {
    for (const auto& [stored, bytes] : files_) {
      if (stored.size() == name.size() &&
          std::equal(stored.begin(), stored.end(), name.begin(),
                     [](char a, char b) { return std::toupper(a) == std::toupper(b); })) {
        return bytes;
      }
    }
    return std::nullopt;
  }

 private:
  Bytes& input_;
  std::int64_t seed_ = 0;
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes input(data, size);
  InMemoryPlatform machine(input);
  demo3::run_demo(machine.platform, 1);
  return 0;
}
