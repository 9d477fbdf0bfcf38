// The sound setup dialog's keys and what they choose, apart from the terminal.
#include <gtest/gtest.h>

#include <vector>

#include "platform/realtime/sound_setup_menu.h"

namespace demo3 {
namespace {

using Output = SoundSetupChoice::Output;

// What a run of keys leaves behind: the state returned for the last key, and the choice read from
// the menu afterwards.
struct Chosen {
  MenuState state;
  SoundSetupChoice choice;
};

// Plays the keys on a fresh menu with two named outputs, so the output row holds four values: the
// default, Speakers, Headphones and "No sound". Only the last key's state is kept, so a key whose
// state matters must come last; with no keys the state stays open.
Chosen press(std::vector<MenuKey> keys) {
  SoundSetupMenu menu(std::vector<std::string>{"Speakers", "Headphones"});
  MenuState state = MenuState::open;
  for (MenuKey key : keys) state = menu.handle(key);
  return {state, menu.choice()};
}

TEST(SoundSetupMenu, EnterAtOnceTakesTheDefaults) {
  Chosen chosen = press({MenuKey::enter});
  EXPECT_EQ(chosen.state, MenuState::accepted);
  EXPECT_EQ(chosen.choice.output, Output::default_device);
  EXPECT_EQ(chosen.choice.settings.sample_rate, 48000);
  EXPECT_EQ(chosen.choice.settings.interpolation_taps, 8);
  EXPECT_EQ(chosen.choice.settings.channels, 2);
  EXPECT_FALSE(chosen.choice.full_screen);
  EXPECT_EQ(chosen.choice.scaling, Scaling::four_thirds);
}

TEST(SoundSetupMenu, ScalingStartsAtTheEnvironmentsChoice) {
  using K = MenuKey;
  SoundSetupMenu menu(std::vector<std::string>{}, Scaling::pixel_perfect);
  EXPECT_EQ(menu.choice().scaling, Scaling::pixel_perfect);
  // Up wraps from the first row to the last, the scaling. One step right from pixel-perfect wraps
  // to 4:3, which shows that the row itself starts at the given value.
  for (MenuKey key : {K::up, K::right}) menu.handle(key);
  EXPECT_EQ(menu.choice().scaling, Scaling::four_thirds);
}

TEST(SoundSetupMenu, EscapeLeavesAndOtherKeysKeepItOpen) {
  EXPECT_EQ(press({MenuKey::down, MenuKey::right, MenuKey::escape}).state, MenuState::left);
  EXPECT_EQ(press({MenuKey::down, MenuKey::right, MenuKey::up, MenuKey::left}).state, MenuState::open);
}

TEST(SoundSetupMenu, ArrowsPickEachOutputByName) {
  using K = MenuKey;
  Chosen first = press({K::right, K::enter});
  EXPECT_EQ(first.choice.output, Output::named_device);
  EXPECT_EQ(first.choice.device_name, "Speakers");
  Chosen second = press({K::right, K::right, K::enter});
  EXPECT_EQ(second.choice.device_name, "Headphones");
  // Left from the first value wraps round to the last, "No sound".
  EXPECT_EQ(press({K::left, K::enter}).choice.output, Output::none);
  // Three steps right pass both names and reach "No sound"; the fourth wraps to the default.
  EXPECT_EQ(press({K::right, K::right, K::right, K::enter}).choice.output, Output::none);
  EXPECT_EQ(press({K::right, K::right, K::right, K::right, K::enter}).choice.output, Output::default_device);
}

TEST(SoundSetupMenu, WithoutAudioOnlyNoSoundIsOffered) {
  // No list at all means no audio, which differs from an empty list. "No sound" is then the row's
  // first value, so the choice cannot be told from a fixed position in the row.
  SoundSetupMenu without_audio(std::nullopt);
  ASSERT_EQ(without_audio.rows()[0].values, std::vector<std::string>{"No sound"});
  EXPECT_EQ(without_audio.choice().output, Output::none);
  // Audio that names no outputs still has its default one.
  SoundSetupMenu unnamed(std::vector<std::string>{});
  EXPECT_EQ(unnamed.rows()[0].values, (std::vector<std::string>{"Default output", "No sound"}));
}

TEST(SoundSetupMenu, EachRowChangesItsOwnSetting) {
  using K = MenuKey;
  struct Case {
    std::vector<MenuKey> keys;
    int sample_rate, taps, channels;
    bool full_screen;
    Scaling scaling = Scaling::four_thirds;
  };
  // The six rows run output, sample rate, taps, channels, full screen, scaling. The last case sets
  // full screen on the fifth row, then three downs pass scaling, wrap to the output and stop at
  // the sample rate, where right gives 44100; the earlier change must survive the wrap.
  const Case cases[] = {
      {{K::down, K::right}, 44100, 8, 2, false},
      {{K::down, K::left}, 22050, 8, 2, false},
      {{K::down, K::down, K::right}, 48000, 4, 2, false},
      {{K::down, K::down, K::right, K::right}, 48000, 2, 2, false},
      {{K::down, K::down, K::left}, 48000, 1, 2, false},
      {{K::down, K::down, K::down, K::right}, 48000, 8, 1, false},
      {{K::down, K::down, K::down, K::down, K::right}, 48000, 8, 2, true},
      {{K::up, K::right}, 48000, 8, 2, false, Scaling::pixel_perfect},  // up from the first row wraps to the
                                                                        // last
      {{K::up, K::left, K::left}, 48000, 8, 2, false},
      {{K::down, K::down, K::down, K::down, K::right, K::down, K::down, K::down, K::right},
       44100,
       8,
       2,
       true},
  };
  for (const Case& c : cases) {
    std::vector<MenuKey> keys = c.keys;
    keys.push_back(K::enter);
    SoundSetupChoice choice = press(keys).choice;
    SCOPED_TRACE(testing::Message() << "keys: " << c.keys.size());
    // No case presses left or right on the output row, so it must keep its default even when the
    // cursor passes over it.
    EXPECT_EQ(choice.output, Output::default_device);
    EXPECT_EQ(choice.settings.sample_rate, c.sample_rate);
    EXPECT_EQ(choice.settings.interpolation_taps, c.taps);
    EXPECT_EQ(choice.settings.channels, c.channels);
    EXPECT_EQ(choice.full_screen, c.full_screen);
    EXPECT_EQ(choice.scaling, c.scaling);
  }
}

}  // namespace
}  // namespace demo3
