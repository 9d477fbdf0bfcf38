// A second, independent player (libxmp) reads the module as libopenmpt does: the same orders,
// channels and playing time.
#include <gtest/gtest.h>
#include <xmp.h>
#include <libopenmpt/libopenmpt.hpp>

#include <memory>
#include <sstream>

#include "generated_module.h"

namespace make_music_test {
namespace {

struct XmpContext {
  XmpContext() : context(xmp_create_context()) {}
  ~XmpContext() {
    if (loaded) xmp_release_module(context);
    xmp_free_context(context);
  }
  xmp_context context;
  bool loaded = false;
};

TEST(SecondPlayer, LibxmpAgreesWithLibopenmptOnOrdersChannelsAndLength) {
  const std::vector<std::uint8_t>& bytes = module_bytes();
  std::ostringstream log;
  openmpt::module reference(bytes, log);

  XmpContext xmp;
  ASSERT_EQ(xmp_load_module_from_memory(xmp.context, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp.loaded = true;
  xmp_module_info info{};
  xmp_get_module_info(xmp.context, &info);
  ASSERT_NE(info.mod, nullptr);

  int played_orders = 0;  // libxmp keeps the end marker in its list; count the orders before it
  while (played_orders < info.mod->len && info.mod->xxo[played_orders] != 0xFF) ++played_orders;
  EXPECT_EQ(played_orders, reference.get_num_orders());
  EXPECT_EQ(info.mod->chn, reference.get_num_channels());
  EXPECT_EQ(info.mod->spd, 6);
  EXPECT_EQ(info.mod->bpm, 125);
  ASSERT_GE(info.num_sequences, 1);
  EXPECT_NEAR(info.seq_data[0].duration / 1000.0, reference.get_duration_seconds(), kSecondsPerTick);
}

}  // namespace
}  // namespace make_music_test
