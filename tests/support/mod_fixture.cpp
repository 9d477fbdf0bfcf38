// Test modules built byte by byte: header, order list, patterns and one square-wave sample.
#include "support/mod_fixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace demo3::testing {
namespace {

// Lays out a module in one zero-filled buffer, writing only the fields that matter, so the other
// 30 samples stay empty and channels 2 to 4 have no notes. make_mod sizes the buffer from the
// highest pattern number and then fills fixed offsets. A test usually gets its fixture from
// straight_song or fills one itself, and write_file stores the resulting bytes.
constexpr int kSampleBytes = 64;

// Module words are stored high byte first: 428 becomes 0x01, 0xAC.
void put_be16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value >> 8);
  out[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> make_mod(const ModFixture& fixture) {
  // The order table has 128 bytes, 952 to 1079, right before the tag at 1080. An empty list would
  // also leave max_element nothing to point at.
  if (fixture.orders.empty() || fixture.orders.size() > 128) throw std::invalid_argument("1..128 orders");
  // Orders 0 and 5 give six patterns; the unused ones between are written too, because patterns
  // are found by position.
  int patterns = *std::max_element(fixture.orders.begin(), fixture.orders.end()) + 1;
  std::vector<std::uint8_t> out(1084 + static_cast<std::size_t>(patterns) * 1024 + kSampleBytes, 0);
  std::copy_n("fixture", 7, out.begin());
  // Sample 1: 64 bytes (32 words), full volume, looped whole.
  std::size_t sample = 20;
  std::copy_n("square", 6, out.begin() + static_cast<long>(sample));
  // Lengths count 16-bit words, so 64 bytes are stored as 32.
  put_be16(out, sample + 22, kSampleBytes / 2);
  out[sample + 25] = 64;
  put_be16(out, sample + 26, 0);
  put_be16(out, sample + 28, kSampleBytes / 2);
  out[950] = static_cast<std::uint8_t>(fixture.orders.size());
  out[951] = static_cast<std::uint8_t>(fixture.restart_position);
  std::copy(fixture.orders.begin(), fixture.orders.end(), out.begin() + 952);
  std::copy_n("M.K.", 4, out.begin() + 1080);
  for (int p = 0; p < patterns; ++p) {
    for (int row = 0; row < 64; ++row) {
      // A row is four channels of 4 bytes: pattern 1, row 2 starts at 1084 + 1024 + 32 = 2140.
      std::size_t cell = 1084 + static_cast<std::size_t>(p) * 1024 + static_cast<std::size_t>(row) * 16;
      // Channel 1: sample 1 at period 428 (C-2), and the speed on the first row.
      put_be16(out, cell, 428);
      out[cell + 2] = 0x10;
      if (row == 0) {
        // The high half still selects sample 1; the low half is effect F, which sets the speed
        // from the next byte.
        out[cell + 2] = 0x1F;
        out[cell + 3] = static_cast<std::uint8_t>(fixture.ticks_per_row);
      }
    }
  }
  std::size_t data = 1084 + static_cast<std::size_t>(patterns) * 1024;
  for (int i = 0; i < kSampleBytes; ++i)
    out[data + i] = static_cast<std::uint8_t>(i < kSampleBytes / 2 ? 40 : -40);
  return out;
}

ModFixture straight_song(int order_count, int ticks_per_row) {
  ModFixture fixture;
  for (int i = 0; i < order_count; ++i) fixture.orders.push_back(static_cast<std::uint8_t>(i));
  fixture.ticks_per_row = ticks_per_row;
  return fixture;
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace demo3::testing
