// The --contact-sheet output: one picture of each order position the show reached, the screen as the
// video shows it in the middle of the position's first visit, in a grid labelled with the time each
// position began.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace demo3 {

class ContactSheet {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kCellWidth = 320;  // each picture at 4:3, as the window shows it
  static constexpr int kCellHeight = 240;
  static constexpr int kLabelHeight = 16;
  static constexpr int kLabelScale = 2;  // the pixel font's glyphs, doubled
  static constexpr int kGap = 4;

  // A cell's label: the position and the time its first poll came, as m:ss.s.
  static std::string label(int position, std::int64_t start_tick);

  // A position's first visit lasts until a poll answers another position.
  void position_polled(int position, std::int64_t tick);
  void palette_set(std::int64_t tick, const Palette& palette);
  void presented(std::int64_t tick, const Frame& frame);
  // Ends the visit under way at the end tick.
  void finish(std::int64_t end_tick);

  // The sheet as packed RGB, its size in `width` and `height`.
  std::vector<std::uint8_t> draw(int& width, int& height) const;
  // Writes the sheet as a PNG; false with the reason (not naming the file) when it cannot.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  // Keeps a visit's samples to a few megabytes however long it lasts.
  static constexpr std::size_t kSamples = 64;

  struct Screen {
    Frame frame{};
    Palette palette{};
  };
  struct Shot {
    int position;
    std::int64_t start_tick;
    Screen screen;
  };
  // Samples the screen, as it stood at their end, at the visit's ticks before this one, which are over.
  void advance_to(std::int64_t tick);
  void end_visit(std::int64_t end_tick);

  std::vector<Shot> shots_;
  std::vector<bool> seen_;
  int visiting_ = -1;  // the position on its first visit, or -1
  std::int64_t visit_start_ = 0;
  // Every stride_ ticks from the visit's start; when full, every other one goes and the stride doubles.
  std::vector<Screen> samples_;
  std::int64_t stride_ = 1;
  std::int64_t next_sample_ = 0;
  Screen screen_;  // after the last change
};

}  // namespace demo3
