// The dialog's rows and their values, first value of each the default of automatic detection (the
// scaling's first is the environment's choice).
#include "platform/realtime/sound_setup_menu.h"

#include <array>

namespace demo3 {
namespace {

// The rows in their order; unscoped, so that each name is its row's index.
struct Row {
  // choice() looks rows up by these names, so the list the constructor assigns to rows_ has to
  // stay in the same order.
  enum : std::size_t { output, rate, quality, channels, screen, scaling };
};

// Indexed by the selected value of the "Mixing rate" row, so its entries and that row's labels
// must match one for one; kTaps is tied to the "Quality" labels in the same way.
constexpr std::array kRates = {48000, 44100, 22050};
// libopenmpt's interpolation filter lengths, best first.
constexpr std::array kTaps = {8, 4, 2, 1};

}  // namespace

SoundSetupMenu::SoundSetupMenu(std::optional<std::vector<std::string>> device_names, Scaling scaling)
    : device_names_(device_names.value_or(std::vector<std::string>{})) {
  // Nothing and an empty list differ here: an empty list still offers "Default output" followed by
  // "No sound", while nothing leaves "No sound" as the single value.
  MenuRow output{"Sound output", {}, 0};
  if (device_names) {
    output.values.emplace_back("Default output");
    output.values.insert(output.values.end(), device_names_.begin(), device_names_.end());
  }
  // Has to stay the last value, since choice() recognises it by its place and not by its text.
  output.values.emplace_back("No sound");
  rows_ = {
      output,
      {"Mixing rate", {"48000 Hz", "44100 Hz", "22050 Hz"}, 0},
      {"Quality", {"Sinc, 8 taps", "Cubic, 4 taps", "Linear, 2 taps", "No interpolation"}, 0},
      {"Output mode", {"Stereo", "Mono"}, 0},
      {"Screen", {"Window", "Full screen"}, 0},
      {"Scaling", {"4:3, smoothed", "Pixel-perfect"}, scaling == Scaling::pixel_perfect ? 1u : 0u},
  };
}

MenuState SoundSetupMenu::handle(MenuKey key) {
  MenuRow& row = rows_[current_];
  std::size_t count = row.values.size();
  switch (key) {
    case MenuKey::up:
      // The row count is added before the 1 is taken off because the index is unsigned: from row 0
      // of 6 this gives (0 + 6 - 1) % 6 = 5, the last row.
      current_ = (current_ + rows_.size() - 1) % rows_.size();
      break;
    case MenuKey::down:
      current_ = (current_ + 1) % rows_.size();
      break;
    case MenuKey::left:
      // A row with a single value stays where it is: (0 + 1 - 1) % 1 = 0.
      row.selected = (row.selected + count - 1) % count;
      break;
    case MenuKey::right:
      row.selected = (row.selected + 1) % count;
      break;
    case MenuKey::enter:
      return MenuState::accepted;
    case MenuKey::escape:
      return MenuState::left;
  }
  return MenuState::open;
}

SoundSetupChoice SoundSetupMenu::choice() const {
  SoundSetupChoice choice;
  std::size_t output = rows_[Row::output].selected;
  // Tested before the device case, because "No sound" on its own has index 0, which would
  // otherwise pass for the default output. With two devices there are four values: 0 keeps the
  // default, 1 and 2 name devices 0 and 1, and 3 is silence.
  if (output + 1 == rows_[Row::output].values.size()) {
    choice.output = SoundSetupChoice::Output::none;
  } else if (output > 0) {
    choice.output = SoundSetupChoice::Output::named_device;
    choice.device_name = device_names_[output - 1];
  }
  choice.settings.sample_rate = kRates[rows_[Row::rate].selected];
  choice.settings.interpolation_taps = kTaps[rows_[Row::quality].selected];
  choice.settings.channels = rows_[Row::channels].selected == 0 ? 2 : 1;
  choice.full_screen = rows_[Row::screen].selected == 1;
  choice.scaling = rows_[Row::scaling].selected == 1 ? Scaling::pixel_perfect : Scaling::four_thirds;
  return choice;
}

}  // namespace demo3
