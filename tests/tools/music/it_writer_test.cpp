// A small hand-made module written out and read back by both players: header values, orders,
// pattern cells, sample data and loops, and the instrument's envelope land where they belong.
#include <gtest/gtest.h>
#include <xmp.h>
#include <libopenmpt/libopenmpt.hpp>

#include <functional>
#include <sstream>

#include "it_writer.h"

namespace make_music {
namespace {

// One module built in memory is serialised by write_it and loaded by two independent players, each
// asked for the parts it exposes: libopenmpt for the header, orders and cells, libxmp for sample
// data, pan and envelopes. The refusal tests start from the same module and break one thing at a
// time. Since the round-trip tests need the unbroken module to be accepted, a throw there comes
// from the breakage. Changing tiny_module means changing the expected values in both readers.
Cell note_cell(std::uint8_t note, std::uint8_t instrument, std::uint8_t volume) {
  Cell c;
  c.note = note;
  c.instrument = instrument;
  c.volume = volume;
  return c;
}

Module tiny_module() {
  Module m;
  m.name = "tiny";
  m.speed = 4;
  m.tempo = 140;
  m.global_volume = 100;
  m.mix_volume = 60;
  // The number of pans sets the number of channels, so every row below must hold three cells.
  m.channel_pan = {0, 64, 32};
  Sample looped;
  looped.name = "ramp";
  // The ramp climbs by 300 from -15000 to 14700. No two samples are equal, so a shifted or
  // byte-swapped copy would show.
  for (int i = 0; i < 100; ++i) looped.pcm.push_back(static_cast<std::int16_t>(300 * i - 15000));
  looped.loop = true;
  looped.loop_begin = 10;
  looped.loop_end = 90;
  looped.c5_speed = 22050;
  Sample plain;
  plain.name = "click";
  plain.pcm = {1000, -1000, 500};
  m.samples = {looped, plain};
  Instrument lead;
  lead.name = "lead";
  // Instruments count samples from 1, and cells count instruments from 1 as well.
  lead.sample = 1;
  lead.new_note_action = NewNoteAction::off;
  lead.fadeout = 64;
  // Each node is a tick and a value from 0 to 64. The sustain node is an index from 0, so 1 means
  // the node at tick 5.
  lead.volume.nodes = {{0, 64}, {5, 32}, {10, 0}};
  lead.volume.sustain_node = 1;
  Instrument click;
  click.name = "click";
  click.sample = 2;
  m.instruments = {lead, click};

  Pattern first;
  first.rows.assign(64, std::vector<Cell>(3));
  first.rows[0][0] = note_cell(60, 1, 40);
  first.rows[0][0].command = 17;  // Q
  first.rows[0][0].parameter = 0x03;
  first.rows[5][2].note = kNoteOff;
  // The last row is filled so that a pattern cut short is noticed.
  first.rows[63][1] = note_cell(72, 2, 64);
  Pattern second;
  // A length other than 64 shows that each pattern's own row count is written.
  second.rows.assign(32, std::vector<Cell>(3));
  second.rows[1][1].note = kNoteCut;
  m.patterns = {first, second};
  // The orders run against the pattern numbering, so a mix-up of position and pattern cannot pass.
  m.orders = {1, 0, kEndOfSong};
  return m;
}

TEST(ItWriter, LibopenmptReadsBackHeaderOrdersAndCells) {
  const std::vector<std::uint8_t> bytes = write_it(tiny_module());
  std::ostringstream log;
  openmpt::module module(bytes, log);
  EXPECT_EQ(module.get_metadata("title"), "tiny");
  EXPECT_EQ(module.get_num_channels(), 3);
  // The end marker is stored in the order list but not counted here.
  EXPECT_EQ(module.get_num_orders(), 2);
  EXPECT_EQ(module.get_order_pattern(0), 1);
  EXPECT_EQ(module.get_order_pattern(1), 0);
  EXPECT_EQ(module.get_pattern_num_rows(0), 64);
  EXPECT_EQ(module.get_pattern_num_rows(1), 32);
  EXPECT_EQ(module.get_current_speed(), 4);
  EXPECT_EQ(module.get_current_tempo(), 140);
  EXPECT_EQ(module.get_instrument_names(), (std::vector<std::string>{"lead", "click"}));
  EXPECT_EQ(module.get_sample_names(), (std::vector<std::string>{"ramp", "click"}));
  // Note 60 is shown as C-5, an octave number above the score's C4, and volume 40 appears as hex
  // 28.
  EXPECT_EQ(module.format_pattern_row_channel(0, 0, 0, 0, false),
            "C-5 01v28 Q03");  // libopenmpt shows volumes in hex
  EXPECT_EQ(module.format_pattern_row_channel(0, 5, 2, 0, false), "=== .. .. ...");
  EXPECT_EQ(module.format_pattern_row_channel(0, 63, 1, 0, false), "C-6 02v40 ...");
  // A note cut shows as carets and a note off as equals signs, so the two special notes are told
  // apart.
  EXPECT_EQ(module.format_pattern_row_channel(1, 1, 1, 0, false), "^^^ .. .. ...");
  EXPECT_EQ(module.format_pattern_row_channel(0, 1, 0, 0, false), "... .. .. ...");
}

TEST(ItWriter, LibxmpReadsBackSampleDataLoopsPanningAndEnvelope) {
  const std::vector<std::uint8_t> bytes = write_it(tiny_module());
  xmp_context context = xmp_create_context();
  // Later lines read through pointers that exist only after a successful load, hence an assertion
  // that ends the test.
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp_module_info info{};
  xmp_get_module_info(context, &info);
  const xmp_module& mod = *info.mod;
  EXPECT_EQ(mod.gvl, 100);
  ASSERT_EQ(mod.smp, 2);
  const xmp_sample& ramp = mod.xxs[0];
  EXPECT_EQ(ramp.len, 100);
  EXPECT_EQ(ramp.lps, 10);
  EXPECT_EQ(ramp.lpe, 90);
  EXPECT_TRUE(ramp.flg & XMP_SAMPLE_LOOP);
  EXPECT_TRUE(ramp.flg & XMP_SAMPLE_16BIT);
  // libxmp hands out sample data as bytes; the flag checked just above confirms they are 16-bit
  // values.
  const auto* data = reinterpret_cast<const std::int16_t*>(ramp.data);
  EXPECT_EQ(data[0], -15000);
  EXPECT_EQ(data[99], 300 * 99 - 15000);
  EXPECT_FALSE(mod.xxs[1].flg & XMP_SAMPLE_LOOP);
  EXPECT_EQ(mod.xxc[0].pan, 0);
  // The module's pan of 0 to 64 is rescaled by libxmp to a range of about 0 to 255, so hard right
  // is tested by a lower bound.
  EXPECT_GT(mod.xxc[1].pan, 250);
  const xmp_envelope& envelope = mod.xxi[0].aei;
  EXPECT_TRUE(envelope.flg & XMP_ENVELOPE_ON);
  EXPECT_TRUE(envelope.flg & XMP_ENVELOPE_SUS);
  EXPECT_EQ(envelope.npt, 3);
  EXPECT_EQ(envelope.sus, 1);
  // The data holds tick and value in turn, so node n starts at index 2n and the second node is at
  // 2 and 3.
  EXPECT_EQ(envelope.data[2], 5);  // second node: tick 5, value 32
  EXPECT_EQ(envelope.data[3], 32);
  EXPECT_EQ(mod.xxi[0].sub[0].nna, 2);  // note off
  xmp_release_module(context);
  xmp_free_context(context);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the list.
struct Breakage {
  const char* name;
  std::function<void(Module&)> apply;
};

class ItWriterRefusalTest : public ::testing::TestWithParam<Breakage> {};

TEST_P(ItWriterRefusalTest, RefusesAModuleTheFormatCannotHold) {
  Module m = tiny_module();
  // The module is a fresh local copy, so one breakage never reaches another case.
  GetParam().apply(m);
  EXPECT_THROW(write_it(m), std::invalid_argument);
}

// Most cases sit just outside a limit: the loop ends at 101 of 100 samples, sample 3 is asked for
// where two exist, and the fadeout is 129 where 128 is the most.
INSTANTIATE_TEST_SUITE_P(
    Breakages, ItWriterRefusalTest,
    ::testing::Values(Breakage{"OrderOfAMissingPattern", [](Module& m) { m.orders[0] = 7; }},
                      Breakage{"LoopPastTheData", [](Module& m) { m.samples[0].loop_end = 101; }},
                      Breakage{"EmptySample", [](Module& m) { m.samples[1].pcm.clear(); }},
                      Breakage{"InstrumentOfAMissingSample", [](Module& m) { m.instruments[1].sample = 3; }},
                      Breakage{"FadeoutAbove128", [](Module& m) { m.instruments[0].fadeout = 129; }},
                      Breakage{"TwentySixEnvelopeNodes",
                               [](Module& m) {
                                 m.instruments[0].volume.nodes.resize(26, {0, 0});
                               }},
                      Breakage{"RowOfTheWrongWidth", [](Module& m) { m.patterns[1].rows[4].pop_back(); }},
                      Breakage{"SixtyFiveChannels", [](Module& m) { m.channel_pan.resize(65, 32); }},
                      Breakage{"NoOrders", [](Module& m) { m.orders.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace make_music
