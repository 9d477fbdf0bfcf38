// The recording platform: each call of the core becomes an event line or a scripted answer.
#include "support/fake_platform.h"

#include <algorithm>
#include <cctype>

#include "platform/offline/trace.h"

namespace demo3::testing {

// Plays all six device roles of the core with one object, which is why platform_ is given the same
// object six times. Calls from different roles append to one events list, so a test can check
// their order across devices. The polls counter links two roles: MIDASgetPlayStatus raises it and
// key_waiting compares it with key_after_polls.
FakePlatform::FakePlatform() : platform_{*this, *this, *this, *this, *this, *this} {}

std::unique_ptr<Demo> FakePlatform::make_demo() { return std::make_unique<Demo>(platform_); }

// The event is logged even when graphics mode is refused, and mode then keeps its old value.
bool FakePlatform::set_mode(int new_mode) {
  events.push_back("mode " + std::to_string(new_mode));
  if (new_mode == kGraphicsMode && !graphics_ok) return false;
  mode = new_mode;
  return true;
}

void FakePlatform::set_palette(const Palette& new_palette) {
  palette = new_palette;
  events.push_back("setpal " + crc32_hex(new_palette.data(), new_palette.size()));
}

void FakePlatform::wait_retrace() { events.emplace_back("waitsync"); }

void FakePlatform::present(const Frame& frame) {
  ++presents;
  events.push_back(frame_crcs ? "present " + crc32_hex(frame.data(), frame.size()) : "present");
  if (keep_frames) presented.push_back(frame);
  // The hook runs last, so it sees this frame already counted, logged and, if asked for, stored.
  if (on_present) on_present(*this);
}

// Logs the call before deciding its result, so a failing call still shows in events. A later
// success leaves last_error_ as it was.
bool FakePlatform::step(const std::string& call) {
  events.push_back("sound " + call);
  if (call == failing_call) {
    last_error_ = 7;
    return false;
  }
  return true;
}

bool FakePlatform::MIDASstartup() { return step("startup"); }

bool FakePlatform::MIDASconfig() {
  events.emplace_back("sound config");
  // Set on success too, so the default 0 replaces an earlier error code.
  last_error_ = config_error;
  return config_ok;
}

std::string FakePlatform::MIDASgetErrorMessage(int error) { return "fake error " + std::to_string(error); }

bool FakePlatform::MIDASloadModule(std::string_view file_name) {
  loaded_module = file_name;
  // step comes first so that the load is logged even when load_ok is false.
  return step("load") && load_ok;
}

bool FakePlatform::MIDASgetPlayStatus(int play_handle, PlayStatus& status) {
  handles_used.push_back(play_handle);
  if (polls_fail) {
    // Failed polls count as well, so a key set by key_after_polls still arrives.
    ++polls;
    events.emplace_back("poll failed");
    return false;
  }
  if (!statuses.empty()) {
    status = statuses.front();
    // The last status is never removed: a script of A, B answers A, B, B and so on. With an empty
    // script the caller's record stays unchanged and the poll still succeeds.
    if (statuses.size() > 1) statuses.pop_front();
  }
  ++polls;
  events.push_back("poll " + std::to_string(status.position) + " " + std::to_string(status.pattern) + " " +
                   std::to_string(status.row));
  return true;
}

bool FakePlatform::MIDASsetMusicVolume(int play_handle, int volume) {
  handles_used.push_back(play_handle);
  events.push_back("volume " + std::to_string(volume));
  return true;
}

bool FakePlatform::MIDASstopModule(int play_handle) {
  handles_used.push_back(play_handle);
  return step("stop");
}

bool FakePlatform::MIDASclose() { return step("close"); }

bool FakePlatform::key_waiting() {
  // With key_after_polls at 3 the key appears once three polls are done and stays waiting; at 0 it
  // waits from the start.
  bool waiting = key_after_polls >= 0 && polls >= key_after_polls;
  if (waiting) events.emplace_back("key");
  return waiting;
}

void FakePlatform::wait_ms(int milliseconds) { events.push_back("wait " + std::to_string(milliseconds)); }

std::optional<std::vector<std::uint8_t>> FakePlatform::read_file(std::string_view name) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  for (auto at = files.begin(); at != files.end(); ++at) {
    if (lower(at->first) != lower(name)) continue;
    // Copied before the erase, which destroys the stored bytes.
    auto bytes = at->second;
    if (at->first == vanishing_file) files.erase(at);
    return bytes;
  }
  return std::nullopt;
}

}  // namespace demo3::testing
