// The --contact-sheet output: one picture of each order position the show reached, taken at the
// position's first present as the video shows that tick (its last palette), in a labelled grid.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/offline/screen_changes.h"
#include "platform/platform.h"

namespace demo3 {

class ContactSheet {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kCellWidth = 320;  // each picture at 4:3, as the window shows it
  static constexpr int kCellHeight = 240;
  static constexpr int kLabelHeight = 16;
  static constexpr int kGap = 4;

  ContactSheet();

  void position_polled(int position);
  void palette_set(std::int64_t tick, const Palette& palette);
  void presented(std::int64_t tick, const Frame& frame);
  // Takes the last pictures; a position that never presented shows the screen as it was when it began.
  void finish(std::int64_t end_tick);

  // The sheet as packed RGB, its size in `width` and `height`.
  std::vector<std::uint8_t> draw(int& width, int& height) const;
  // Writes the sheet as a PNG; false with the reason (not naming the file) when it cannot.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  struct Shot {
    int position;
    std::int64_t tick;
    Frame frame;
    Palette palette;
  };
  void take_current(int position, std::int64_t tick);

  ScreenChanges screen_;
  std::vector<Shot> shots_;
  std::vector<bool> seen_;
  int waiting_position_ = -1;  // polled, not presented yet
  int shot_position_ = -1;  // presented at shot_tick_, taken when that tick is over
  std::int64_t shot_tick_ = -1;
  std::int64_t tick_ = 0;  // of the last change
  Frame frame_{};
  Palette palette_{};
};

}  // namespace demo3
