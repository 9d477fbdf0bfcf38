// Where the font picture holds each cell, for tests that build a font picture of their own.
#pragma once

namespace demo3::testing {

// Codes 0..47 in the top band of six rows, 48..90 in the one below, each six columns wide.
inline int cell_column(int n) { return n < 48 ? 6 * n : 6 * (n - 48); }
inline int cell_row(int n) { return n < 48 ? 0 : 6; }

}  // namespace demo3::testing
