// Impulse Tracker file layout: a 192-byte header, the order list and offset tables, then instrument
// and sample headers, packed patterns and the raw 16-bit sample data.
#include "it_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace make_music {
namespace {

// Turns a Module into the bytes of an .it file, built up in memory by a growing ByteWriter.
// write_it checks the module, writes the header and order list, then reserves a table of zeroed
// 32-bit offsets whose entries are filled in as each instrument, sample header and pattern is
// placed. The sample data goes last, so the pointer in each sample header is patched in a second
// step. Table entries carry no label, so the loops must keep the order instruments, samples,
// patterns. A broken limit throws through require.
constexpr std::uint16_t kFormatVersion = 0x0214;
// 64 bytes of fields, 240 of key table and three envelopes of 82 make 550; pad_to supplies the
// last four.
constexpr std::size_t kInstrumentSize = 554;
// Six leading bytes and 25 nodes of three bytes make 81, and padding adds one, so an envelope
// takes the same room whatever its node count.
constexpr std::size_t kEnvelopeSize = 82;
constexpr std::size_t kMaxEnvelopeNodes = 25;
constexpr std::uint8_t kDisabledChannel = 32 | 128;

class ByteWriter {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  // Low byte first, whatever the host's byte order: 0x0214 goes out as 14 02.
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  // The array bound of 5 counts the terminating zero, which is not written, so only four-letter
  // tags compile.
  void magic(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(tag[i]));
  }
  // A zero-terminated text field of exactly `width` bytes.
  void text(const std::string& s, std::size_t width) {
    // The last byte is always zero, so a width of 26 keeps at most 25 characters.
    for (std::size_t i = 0; i < width; ++i)
      u8(i + 1 < width && i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // Fills the record begun at `start` up to `length` bytes. The record must not be longer already,
  // because the subtraction is unsigned.
  void pad_to(std::size_t start, std::size_t length) { zeros(length - (size() - start)); }
  // Overwrites four bytes that were written earlier, low byte first. The size stays the same, so
  // offsets already handed out remain valid.
  void patch_u32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument("cannot write module: " + what);
}

void write_envelope(ByteWriter& out, const Envelope& envelope) {
  const std::size_t start = out.size();
  require(envelope.nodes.size() <= kMaxEnvelopeNodes, "envelope with more than 25 nodes");
  // A negative sustain_node means no sustain and passes. The cast keeps the comparison signed;
  // unsigned, -1 would count as a huge index and be refused.
  require(envelope.sustain_node < static_cast<int>(envelope.nodes.size()), "envelope sustain past its nodes");
  std::uint8_t flags = envelope.nodes.empty() ? 0 : 1;
  if (envelope.sustain_node >= 0) flags |= 4;
  const auto sustain = static_cast<std::uint8_t>(std::max(envelope.sustain_node, 0));
  out.u8(flags);
  out.u8(static_cast<std::uint8_t>(envelope.nodes.size()));
  out.u8(0);  // no envelope loop
  out.u8(0);
  // Sustain begin and end are the same node, so the envelope holds that value while the note is
  // held.
  out.u8(sustain);
  out.u8(sustain);
  for (const EnvelopeNode& node : envelope.nodes) {
    out.u8(static_cast<std::uint8_t>(node.value));
    out.u16(node.tick);
  }
  out.pad_to(start, kEnvelopeSize);
}

void write_instrument(ByteWriter& out, const Instrument& instrument) {
  const std::size_t start = out.size();
  out.magic("IMPI");
  out.zeros(12);  // DOS file name
  out.u8(0);
  out.u8(static_cast<std::uint8_t>(instrument.new_note_action));
  out.u8(0);  // no duplicate check
  out.u8(0);
  out.u16(instrument.fadeout);
  out.u8(0);  // pitch-pan separation
  out.u8(60);  // pitch-pan centre
  out.u8(instrument.global_volume);
  out.u8(32 | 128);  // no default pan: the channel's pan holds
  out.u8(0);  // no random volume
  out.u8(0);  // no random pan
  out.u16(kFormatVersion);
  out.u8(1);  // number of samples
  out.u8(0);
  out.text(instrument.name, 26);
  out.u8(0);  // filter cutoff off
  out.u8(0);  // filter resonance off
  out.u8(0);  // no MIDI channel
  out.u8(0xFF);  // no MIDI program
  out.u16(0xFFFF);  // no MIDI bank
  // One pair per key, note then sample: each key plays its own pitch, and all of them use the same
  // sample.
  for (int key = 0; key < 120; ++key) {
    out.u8(static_cast<std::uint8_t>(key));
    out.u8(instrument.sample);
  }
  write_envelope(out, instrument.volume);
  // An unused envelope still takes its full 82 bytes, with flags 0, since the reader finds fields
  // by fixed position.
  write_envelope(out, Envelope{});  // panning
  write_envelope(out, Envelope{});  // pitch
  out.pad_to(start, kInstrumentSize);
}

// Answers the offset of the sample-pointer field, patched once the data's place is known.
std::size_t write_sample_header(ByteWriter& out, const Sample& sample) {
  require(!sample.pcm.empty(), "sample '" + sample.name + "' is empty");
  // loop_end is one past the last looped sample, so 1000 samples may loop from 0 to 1000.
  require(!sample.loop || (sample.loop_begin < sample.loop_end && sample.loop_end <= sample.pcm.size()),
          "sample '" + sample.name + "' has its loop outside the data");
  out.magic("IMPS");
  out.zeros(12);  // DOS file name
  out.u8(0);
  out.u8(sample.global_volume);
  out.u8(static_cast<std::uint8_t>(1 | 2 | (sample.loop ? 16 : 0)));  // present, 16-bit, looped
  out.u8(sample.volume);
  out.text(sample.name, 26);
  out.u8(1);  // signed samples
  out.u8(32);  // no default pan
  // Length and loop points count samples, not bytes; the data itself takes twice as many bytes.
  out.u32(static_cast<std::uint32_t>(sample.pcm.size()));
  out.u32(sample.loop ? sample.loop_begin : 0);
  out.u32(sample.loop ? sample.loop_end : 0);
  out.u32(sample.c5_speed);
  out.u32(0);  // no sustain loop
  out.u32(0);
  // The pointer lies 72 bytes into the 80-byte header. Zero holds its place until write_it reaches
  // the data.
  const std::size_t pointer_at = out.size();
  out.u32(0);
  out.u8(sample.vibrato_speed);
  out.u8(sample.vibrato_depth);
  out.u8(sample.vibrato_rate);
  out.u8(0);  // sine vibrato
  return pointer_at;
}

// Every channel entry carries its own mask byte; the format's previous-value shortcuts are not used.
void write_pattern(ByteWriter& out, const Pattern& pattern, std::size_t channels) {
  require(!pattern.rows.empty() && pattern.rows.size() <= 200, "pattern with 0 or more than 200 rows");
  ByteWriter packed;
  for (const std::vector<Cell>& row : pattern.rows) {
    require(row.size() == channels, "pattern row with a different channel count");
    for (std::size_t channel = 0; channel < row.size(); ++channel) {
      const Cell& cell = row[channel];
      // An empty cell costs nothing, so a silent row is just its closing zero.
      if (cell.empty()) continue;
      // The mask tells the reader which fields follow, in this fixed order. A cell with only a
      // note and a volume has mask 1 | 4 = 5 and takes four bytes: channel, 5, note, volume.
      std::uint8_t mask = 0;
      if (cell.note != kNoNote) mask |= 1;
      if (cell.instrument != 0) mask |= 2;
      if (cell.volume != kNoVolume) mask |= 4;
      if (cell.command != 0) mask |= 8;
      // Channels count from 1 because a zero here ends the row. The high bit announces a mask
      // byte, so the first channel is written as 0x81.
      packed.u8(static_cast<std::uint8_t>((channel + 1) | 0x80));
      packed.u8(mask);
      if (mask & 1) packed.u8(cell.note);
      if (mask & 2) packed.u8(cell.instrument);
      if (mask & 4) packed.u8(cell.volume);
      if (mask & 8) {
        packed.u8(cell.command);
        packed.u8(cell.parameter);
      }
    }
    packed.u8(0);
  }
  const std::vector<std::uint8_t> data = packed.take();
  // The packed size is stored in 16 bits. Full rows can exceed that: 64 channels of 7 bytes over
  // 200 rows come to more than 89,000.
  require(data.size() < 0xFFF0, "pattern too large");
  out.u16(static_cast<std::uint16_t>(data.size()));
  out.u16(static_cast<std::uint16_t>(pattern.rows.size()));
  out.zeros(4);
  for (std::uint8_t b : data) out.u8(b);
}

void write_header(ByteWriter& out, const Module& module) {
  out.magic("IMPM");
  out.text(module.name, 26);
  out.u8(4);  // row highlights: beat
  out.u8(16);  // and bar
  out.u16(static_cast<std::uint16_t>(module.orders.size()));
  out.u16(static_cast<std::uint16_t>(module.instruments.size()));
  out.u16(static_cast<std::uint16_t>(module.samples.size()));
  out.u16(static_cast<std::uint16_t>(module.patterns.size()));
  out.u16(kFormatVersion);  // made with
  out.u16(kFormatVersion);  // compatible with
  out.u16(1 | 4 | 8);  // stereo, instruments, linear slides
  out.u16(0);  // no message, no MIDI configuration
  out.u8(module.global_volume);
  out.u8(module.mix_volume);
  out.u8(module.speed);
  out.u8(module.tempo);
  out.u8(128);  // full stereo separation
  out.u8(0);  // pitch wheel depth
  out.u16(0);  // message length
  out.u32(0);  // message offset
  out.u32(0);
  // Both channel tables have 64 entries however few channels are used; the rest are marked
  // disabled.
  for (std::size_t channel = 0; channel < kMaxChannels; ++channel)
    out.u8(channel < module.channel_pan.size() ? module.channel_pan[channel] : kDisabledChannel);
  for (std::size_t channel = 0; channel < kMaxChannels; ++channel) out.u8(64);
}

void check_module(const Module& module) {
  require(!module.channel_pan.empty() && module.channel_pan.size() <= kMaxChannels, "1 to 64 channels");
  require(module.global_volume <= 128 && module.mix_volume <= 128, "volumes above 128");
  require(!module.orders.empty() && module.orders.size() <= 256, "1 to 256 orders");
  require(module.instruments.size() < 100 && module.samples.size() < 100,
          "at most 99 instruments and samples");
  require(module.patterns.size() < 200, "at most 199 patterns");
  // The end marker is let through first, since it is no pattern index.
  for (std::uint8_t order : module.orders)
    require(order == kEndOfSong || order < module.patterns.size(), "order names a missing pattern");
  for (const Instrument& instrument : module.instruments) {
    require(instrument.sample >= 1 && instrument.sample <= module.samples.size(),
            "instrument '" + instrument.name + "' names a missing sample");
    require(instrument.fadeout <= 128, "instrument '" + instrument.name + "' fades out faster than 128");
  }
}

}  // namespace

std::vector<std::uint8_t> write_it(const Module& module) {
  check_module(module);
  ByteWriter out;
  write_header(out, module);
  for (std::uint8_t order : module.orders) out.u8(order);

  const std::size_t tables_at = out.size();
  // The offsets are unknown until the records are written, so their room is reserved now. Two
  // instruments, three samples and four patterns take 36 bytes; with ten orders the table starts
  // at 202 and the first instrument at 238.
  const std::size_t table_entries =
      module.instruments.size() + module.samples.size() + module.patterns.size();
  out.zeros(4 * table_entries);
  std::size_t next_entry = tables_at;
  // Must be called just before a record is written: it stores the current size as that record's
  // offset and moves on to the next table entry.
  auto place_here = [&out, &next_entry] {
    out.patch_u32(next_entry, out.size());
    next_entry += 4;
  };

  for (const Instrument& instrument : module.instruments) {
    place_here();
    write_instrument(out, instrument);
  }
  std::vector<std::size_t> sample_pointers;
  for (const Sample& sample : module.samples) {
    place_here();
    sample_pointers.push_back(write_sample_header(out, sample));
  }
  for (const Pattern& pattern : module.patterns) {
    place_here();
    write_pattern(out, pattern, module.channel_pan.size());
  }
  // sample_pointers has one entry per sample in the same order, so index i pairs each header with
  // its data.
  for (std::size_t i = 0; i < module.samples.size(); ++i) {
    out.patch_u32(sample_pointers[i], out.size());
    for (std::int16_t v : module.samples[i].pcm) out.u16(static_cast<std::uint16_t>(v));
  }
  return out.take();
}

}  // namespace make_music
