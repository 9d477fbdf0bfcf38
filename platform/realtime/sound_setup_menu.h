// What the sound setup dialog offers and how its keys move through it, apart from the terminal:
// one row per setting, Up/Down between rows, Left/Right through a row's values, Enter starts, Esc leaves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/common/module_player.h"
#include "platform/common/screen_geometry.h"

namespace demo3 {

enum class MenuKey { up, down, left, right, enter, escape };
enum class MenuState { open, accepted, left };

struct MenuRow {
  std::string label;
  std::vector<std::string> values;
  std::size_t selected = 0;
};

struct SoundSetupChoice {
  enum class Output { default_device, named_device, none };
  Output output = Output::default_device;
  std::string device_name;  // for named_device
  PlayerSettings settings;
  bool full_screen = false;
  Scaling scaling = Scaling::four_thirds;
};

class SoundSetupMenu {
 public:
  // The system's outputs by name; without audio at all (nothing) only "No sound" is offered. The
  // scaling row starts at `scaling`, the environment's choice.
  explicit SoundSetupMenu(std::optional<std::vector<std::string>> device_names,
                          Scaling scaling = Scaling::four_thirds);

  MenuState handle(MenuKey key);
  const std::vector<MenuRow>& rows() const { return rows_; }
  std::size_t current_row() const { return current_; }
  SoundSetupChoice choice() const;

 private:
  std::vector<std::string> device_names_;
  std::vector<MenuRow> rows_;
  std::size_t current_ = 0;
};

}  // namespace demo3
