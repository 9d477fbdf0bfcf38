// The generated module as libopenmpt reads it: no load warnings, the order list and channel
// limit the show relies on, and every order position 0 to 30 one 64-row pattern of 7.68 s.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "generated_module.h"

namespace make_music_test {
namespace {

// The first test loads the module through libopenmpt's C interface, with this callback gathering
// each log message into the vector passed as user data. The fixture tests then share one C++
// module object and query its header, patterns and timing. Those tests move its play position, so
// a new test should set the position it needs and not assume the start.
void collect_log(const char* message, void* user) {
  if (message) static_cast<std::vector<std::string>*>(user)->push_back(message);
}

TEST(ModuleStructure, LibopenmptLoadsItWithoutAnyLogMessage) {
  const std::vector<std::uint8_t>& bytes = module_bytes();
  ASSERT_FALSE(bytes.empty()) << "missing " << MAKE_MUSIC_MODULE;
  std::vector<std::string> messages;
  int error = 0;
  openmpt_module* module = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), collect_log, &messages, nullptr, nullptr, &error, nullptr, nullptr);
  ASSERT_NE(module, nullptr) << "error " << error;
  // The string belongs to the caller and has to go back through openmpt_free_string.
  const char* type = openmpt_module_get_metadata(module, "type");  // the caller frees it
  EXPECT_STREQ(type, "it");
  openmpt_free_string(type);
  openmpt_module_destroy(module);
  // The streamed part is evaluated only when the check fails, so front is never called on an empty
  // vector.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

class ModuleStructureTest : public ::testing::Test {
 protected:
  static std::ostringstream log_;
  static openmpt::module& module() {
    // Loaded on the first call and kept for all the fixture's tests. By then log_, defined at
    // namespace scope, has been constructed.
    static openmpt::module module(module_bytes(), log_);
    return module;
  }
};
std::ostringstream ModuleStructureTest::log_;

TEST_F(ModuleStructureTest, HasThirtyOnePlayedOrdersAndAtMostSeventeenChannels) {
  EXPECT_EQ(module().get_num_orders(), 31);  // positions 0..30; the end marker after them is not counted
  EXPECT_LE(module().get_num_channels(), 17);
  EXPECT_EQ(module().get_num_subsongs(), 1);
  EXPECT_EQ(module().get_current_speed(), 6);
  EXPECT_EQ(module().get_current_tempo(), 125);
}

TEST_F(ModuleStructureTest, EveryOrderUpToThirtyIsASixtyFourRowPatternStartingOnTime) {
  for (int order = 0; order <= 30; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const int pattern = module().get_order_pattern(order);
    ASSERT_GE(pattern, 0);
    // Marker entries in the order list have numbers beyond the real patterns. The assertion stops
    // before such a number is used to look up a row count.
    ASSERT_LT(pattern, module().get_num_patterns()) << "an end marker before order 30";
    EXPECT_EQ(module().get_pattern_num_rows(pattern), 64);
    // Seeking returns the time reached in seconds; order 30 should give 30 * 7.68 = 230.4.
    EXPECT_NEAR(module().set_position_order_row(order, 0), order * kSecondsPerOrder, kSecondsPerTick);
  }
}

TEST_F(ModuleStructureTest, OrderTwentyNineStartsWithinOneTickOfTwentyNineTimesSevenSixtyEight) {
  EXPECT_NEAR(module().set_position_order_row(29, 0), 29 * kSecondsPerOrder, kSecondsPerTick);
  // All 31 positions last 31 * 7.68 = 238.08 s, so an early stop or a jump inside a pattern would
  // show in the total.
  EXPECT_NEAR(module().get_duration_seconds(), 31 * kSecondsPerOrder, kSecondsPerTick);
}

}  // namespace
}  // namespace make_music_test
