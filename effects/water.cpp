// The water's arithmetic: a damped integer wave rule on two height fields, the picture shaded by the
// surface's slope, the border blanked, and the drops that disturb the surface.
#include "effects/water.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "demo/random.h"

// Where the toolchain can pick a function's AVX2 copy at load time, the propagation runs twice as wide.
// Sanitizer builds take the plain copy: the loader runs the picker before the sanitizer is up.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define DEMO3_AVX2_WHERE_AVAILABLE __attribute__((target_clones("avx2", "default")))
#else
#define DEMO3_AVX2_WHERE_AVAILABLE
#endif

namespace demo3 {
namespace {

constexpr int kW = kScreenWidth;

constexpr std::int32_t kRealDrop[5][5] = {
    {0, 1, 1, 1, 0}, {1, 2, 2, 2, 1}, {1, 2, 3, 2, 1}, {1, 2, 2, 2, 1}, {0, 1, 1, 1, 0},
};

// Not 255 and 0: overflow and underflow show as mid colours of the picture's ramps.
std::uint8_t shaded(std::int32_t v) { return static_cast<std::uint8_t>(v > 254 ? 230 : v < 0 ? 30 : v); }

#if defined(__SSE2__)
// Shades one row from column 1 on, sixteen pixels at a time, and answers the first column left undone.
// The slope, summed in 32 bits, is narrowed to 16 with signed saturation and the picture's index added
// with saturation: a value held at a 16-bit limit is still above 254 or below 0, so each pixel gets the
// same colour as in 32-bit arithmetic.
int shade_sixteens(const std::int32_t* h, const std::uint8_t* texture, std::uint8_t* out) {
  const auto at = [](const std::int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto slope = [&](int x) {
    return _mm_add_epi32(_mm_sub_epi32(at(h + x - kW), at(h + x + kW)),
                         _mm_sub_epi32(at(h + x - 1), at(h + x + 1)));
  };
  const __m128i zero = _mm_setzero_si128();
  const auto clamp = [&](__m128i v) {
    const __m128i over = _mm_cmpgt_epi16(v, _mm_set1_epi16(254));
    const __m128i under = _mm_cmplt_epi16(v, zero);
    const __m128i kept = _mm_andnot_si128(_mm_or_si128(over, under), v);
    return _mm_or_si128(kept, _mm_or_si128(_mm_and_si128(over, _mm_set1_epi16(230)),
                                           _mm_and_si128(under, _mm_set1_epi16(30))));
  };
  int x = 1;
  for (; x + 16 <= kW - 1; x += 16) {
    const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texture + x));
    const __m128i low =
        _mm_adds_epi16(_mm_packs_epi32(slope(x), slope(x + 4)), _mm_unpacklo_epi8(index, zero));
    const __m128i high =
        _mm_adds_epi16(_mm_packs_epi32(slope(x + 8), slope(x + 12)), _mm_unpackhi_epi8(index, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(clamp(low), clamp(high)));
  }
  return x;
}
#endif

}  // namespace

DEMO3_AVX2_WHERE_AVAILABLE void water_process(Water& water) {
  const std::int32_t* s = water.ripples[water.cur_ripple_buffer].data();
  std::int32_t* d = water.ripples[1 - water.cur_ripple_buffer].data();
  for (int y = 1; y < kScreenHeight - 1; ++y) {
    for (int i = y * kW + 1; i < y * kW + kW - 1; ++i) {
      // >> on a negative int rounds toward minus infinity, so a negative height always loses at
      // least 1 to the damping while a positive one below 16 keeps all of it.
      std::int32_t h = ((s[i - 1] + s[i + 1] + s[i - kW] + s[i + kW]) >> 1) - d[i];
      d[i] = h - (h >> 4);
    }
  }
}

void switch_cur_ripple_buffer(Water& water) {
  water.cur_ripple_buffer = water.cur_ripple_buffer == 0 ? 1 : 0;
}

void water_render(const Water& water, const Frame& texture, Frame& frame) {
  for (int y = 1; y < kScreenHeight - 1; ++y) {
    const std::int32_t* h = &water.ripples[water.cur_ripple_buffer][static_cast<std::size_t>(y) * kW];
    const std::uint8_t* index = &texture[static_cast<std::size_t>(y) * kW];
    std::uint8_t* out = &frame[static_cast<std::size_t>(y) * kW];
    int x = 1;
#if defined(__SSE2__)
    x = shade_sixteens(h, index, out);
#endif
    for (; x < kW - 1; ++x) out[x] = shaded((h[x - kW] - h[x + kW]) + (h[x - 1] - h[x + 1]) + index[x]);
  }
}

void mustaa_reunat(Frame& frame) {
  for (int x = 0; x < kW; ++x) {
    frame[x] = 0;
    frame[(kScreenHeight - 1) * kW + x] = 0;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    frame[y * kW] = 0;
    frame[y * kW + kW - 1] = 0;
  }
}

void generate_a_drop(Water& water, int x, int y, std::int32_t value) {
  water.ripples[water.cur_ripple_buffer][static_cast<std::size_t>(y) * kW + x] = value;
}

void generate_a_random_drop(Water& water, Random& random) {
  if (random.next() % 250 > 99) return;
  const int x = random.next() % 300 + 10;
  const int y = random.next() % 177 + 10;
  // One draw per cell, corners included, so the corners are set to 0.
  for (int dy = 0; dy < 5; ++dy) {
    for (int dx = 0; dx < 5; ++dx) {
      generate_a_drop(water, x + dx, y + dy, (random.next() % 1000) * kRealDrop[dy][dx]);
    }
  }
}

}  // namespace demo3
