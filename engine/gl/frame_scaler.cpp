// SPDX-License-Identifier: GPL-2.0-or-later
// The filter is separable: each source row is filtered across once, into
// four lines kept in turn, and each output row is filtered down from four
// of them. The limits a result is held within are the lower and the higher
// of the nearest two texels across, then of those of the nearest two lines.
// The arithmetic is fixed point, on the colour channels side by side as
// they lie in memory (so alpha is filtered too, and held at opaque).
// Each step has a plain kernel, one for SSE2 (on every x86-64: across, a
// gather of four texels for each column with its multiply-add; down, the
// plain loop as the compiler vectorises it) and one for AVX2 (across, two
// columns at once or, scaling up, each channel apart 16 columns at once
// from 16 texels; down, 32 bytes at once, and two rows in one walk where
// they lie between the same lines), chosen when the scaler is made; all
// give the same result to the bit.
#include "engine/gl/frame_scaler.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>  // Required for: the multiply-add of four texels
#endif

namespace engine::gl {
namespace {

constexpr int kOne = 32768;  // a weight of one
constexpr int kPad = 2;      // texels copied beyond each end of a row
constexpr uint32_t kOpaque = 0xff000000u;

// A frame's bytes R, G, B, A as a word 0xAARRGGBB (on a little-endian
// processor, as everything here assumes).
constexpr uint32_t redBlueSwapped(uint32_t word) {
  return (word & 0xff00ff00u) | (word >> 16 & 0xffu) | (word & 0xffu) << 16;
}

// Built for AVX2 as well, chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
#define HOT_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define HOT_LOOP
#endif

// The high half of a 16 x 16 bit product; one instruction on most
// processors' vector units.
inline int16_t productHigh(int16_t a, int16_t b) {
  return int16_t((int32_t(a) * b) >> 16);
}

// Catmull-Rom weights of the four texels around a point `t` of the way
// from the second to the third.
void catmullRom(double t, double w[4]) {
  const double t2 = t * t, t3 = t2 * t;
  w[0] = -0.5 * t3 + t2 - 0.5 * t;
  w[1] = 1.5 * t3 - 2.5 * t2 + 1.0;
  w[2] = -1.5 * t3 + 2.0 * t2 + 0.5 * t;
  w[3] = 0.5 * t3 - 0.5 * t2;
}

FrameScaler::Axis makeAxis(int from, int to) {
  FrameScaler::Axis axis;
  axis.from = from;
  axis.to = to;
  axis.first.resize(size_t(to));
  for (auto& weight : axis.weight) weight.resize(size_t(to));
  for (int i = 0; i < to; ++i) {
    // Texel centres sit at half steps, as in OpenGL.
    const double at = (i + 0.5) * from / to - 0.5;
    const double below = std::floor(at);
    double w[4];
    catmullRom(at - below, w);
    int fixed[4], sum = 0;
    for (int k = 0; k < 4; ++k) {
      fixed[k] = int(std::lround(w[k] * kOne));
      sum += fixed[k];
    }
    fixed[1] += kOne - sum;  // the weights sum to exactly one
    axis.first[size_t(i)] = int(below) - 1;
    for (int k = 0; k < 4; ++k) {
      axis.weight[k][size_t(i)] = int16_t(std::min(fixed[k], kOne - 1));
    }
    for (int pair = 0; pair < 2; ++pair) {
      const auto low = uint16_t(axis.weight[2 * pair][size_t(i)]);
      const auto high = uint16_t(axis.weight[2 * pair + 1][size_t(i)]);
      axis.pairs[pair].insert(axis.pairs[pair].end(), 4,
                              int32_t(low | uint32_t(high) << 16));
    }
  }
  return axis;
}

constexpr int kWindow = 16;  // columns filtered apart at once, and texels

// A plane of a padded row, with room for a window's texels from its last.
size_t planeSize(int width) { return size_t(width + 2 * kPad + kWindow); }

// The windows of an axis across, if every 16 columns' taps lie within 16
// texels; the columns beyond the last take its taps.
void addWindows(FrameScaler::Axis& axis) {
  const int count = (axis.to + kWindow - 1) / kWindow;
  std::vector<FrameScaler::Axis::Window> windows(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    FrameScaler::Axis::Window& window = windows[size_t(n)];
    const auto column = [&](int c) {
      return size_t(std::min(n * kWindow + c, axis.to - 1));
    };
    window.first = axis.first[column(0)];
    for (int c = 0; c < kWindow; ++c) {
      const size_t j = column(c);
      const int at = axis.first[j] - window.first;
      if (at + 3 >= kWindow) return;
      // Columns 0-3 of each eight in the lower half, 4-7 in the upper.
      const int half = c / 8, slot = 16 * (c % 8 / 4) + 4 * (c % 4);
      for (int pair = 0; pair < 2; ++pair) {
        int8_t* shuffle = window.pairs[pair][half] + slot;
        shuffle[0] = int8_t(at + 2 * pair);
        shuffle[1] = -1;  // a byte of naught, so the texels widen to 16 bits
        shuffle[2] = int8_t(at + 2 * pair + 1);
        shuffle[3] = -1;
        window.weights[pair][c] = axis.pairs[pair][4 * j];
      }
      window.nearest[c] = int8_t(at + 1);
      window.nearest[kWindow + c] = int8_t(at + 2);
    }
  }
  axis.windows = std::move(windows);
}

// A row's first and last texel repeated beyond its ends.
template <typename Texel>
void padEnds(Texel* padded, int width) {
  for (int i = 0; i < kPad; ++i) {
    padded[i] = padded[kPad];
    padded[kPad + width + i] = padded[kPad + width - 1];
  }
}

// A row of the frame in words 0xAARRGGBB, padded.
HOT_LOOP void padRow(const uint32_t* __restrict source, int width,
                     uint32_t* __restrict padded) {
  for (int i = 0; i < width; ++i) padded[kPad + i] = redBlueSwapped(source[i]);
  padEnds(padded, width);
}

// Asks for the next row of the frame while this one is filtered: a frame
// just read back is mostly out of the caches, and waiting for each row as
// it was needed cost about an eighth of the scaling.
void prefetchRow(const uint32_t* next, int width, bool exists) {
  if (!exists) return;
  const auto* bytes = reinterpret_cast<const char*>(next);
  constexpr size_t kCacheLine = 64;
  for (size_t at = 0; at < size_t(width) * sizeof *next; at += kCacheLine) {
    __builtin_prefetch(bytes + at);
  }
}

// What filtering one row across leaves, four channels a column as they lie
// in memory: the values in 64ths of a level, and the lower and the higher
// of the two nearest texels (opaque, so that alpha is held at opaque).
struct LineOut {
  int16_t* value;
  uint32_t* low;
  uint32_t* high;
};

// The four lines around an output row: channel by channel, as they lie in
// memory.
struct Lines {
  const int16_t* value[4];
  const uint8_t *low[2], *high[2];  // of the nearest two lines
};

// One or two output rows between the same four lines, with their weights.
struct RowsOut {
  int count;
  uint8_t* out[2];
  int16_t weight[2][4];
};

// Columns `j` to `to` (not included) of a row.
void filterAcrossPlain(const uint32_t* padded, const FrameScaler::Axis& axis,
                       const LineOut& out, size_t j, size_t to) {
  for (; j < to; ++j) {
    const uint32_t* texels = padded + axis.first[j] + kPad;
    const auto* bytes = reinterpret_cast<const uint8_t*>(texels);
    for (int c = 0; c < 4; ++c) {
      int32_t sum = 0;
      for (int k = 0; k < 4; ++k) sum += bytes[4 * k + c] * axis.weight[k][j];
      out.value[4 * j + size_t(c)] = int16_t((sum + 256) >> 9);
    }
    uint32_t low = kOpaque, high = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t x = texels[1] >> shift & 0xff;
      const uint32_t y = texels[2] >> shift & 0xff;
      low |= std::min(x, y) << shift;
      high |= std::max(x, y) << shift;
    }
    out.low[j] = low;
    out.high[j] = high;
  }
}

// Bytes `i` to `n` (not included) of an output row.
void filterDownFrom(const Lines& l, const int16_t weight[4],
                    uint8_t* __restrict out, int i, int n) {
  const int16_t *a = l.value[0], *b = l.value[1], *c = l.value[2],
                *d = l.value[3];
  const uint8_t *low0 = l.low[0], *low1 = l.low[1];
  const uint8_t *high0 = l.high[0], *high1 = l.high[1];
  const int16_t w0 = weight[0], w1 = weight[1], w2 = weight[2], w3 = weight[3];
  for (; i < n; ++i) {
    const int16_t sum = int16_t(productHigh(a[i], w0) + productHigh(b[i], w1) +
                                productHigh(c[i], w2) + productHigh(d[i], w3));
    // From 32nds of a level, rounded, in 16 bits (no overflow: the sum is
    // within 32 x 300).
    const int16_t level = int16_t(int16_t(sum + 16) >> 5);
    const int16_t low = std::min(low0[i], low1[i]);
    const int16_t high = std::max(high0[i], high1[i]);
    out[i] = uint8_t(std::clamp(level, low, high));
  }
}

void filterDownPlain(const Lines& l, const RowsOut& rows, int n) {
  for (int r = 0; r < rows.count; ++r) {
    filterDownFrom(l, rows.weight[r], rows.out[r], 0, n);
  }
}

#if defined(__SSE2__)

// Four texels' weighted sum per channel in 64ths of a level: the channels
// paired across neighbouring texels, multiplied and added in one step.
inline __m128i weightedSum(__m128i four, const FrameScaler::Axis& axis,
                           size_t j) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t01 = _mm_unpacklo_epi8(four, zero);
  const __m128i t23 = _mm_unpackhi_epi8(four, zero);
  const __m128i p01 = _mm_unpacklo_epi16(t01, _mm_unpackhi_epi64(t01, t01));
  const __m128i p23 = _mm_unpacklo_epi16(t23, _mm_unpackhi_epi64(t23, t23));
  const auto weightsAt = [&](int pair) {
    return _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(axis.pairs[pair].data() + 4 * j));
  };
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(p01, weightsAt(0)),
                                    _mm_madd_epi16(p23, weightsAt(1)));
  return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(256)), 9);
}

inline void storeRange(__m128i four, const LineOut& out, size_t j) {
  const __m128i second = _mm_srli_si128(four, 4),
                third = _mm_srli_si128(four, 8);
  const __m128i opaque = _mm_set1_epi32(int32_t(kOpaque));
  out.low[j] = uint32_t(
      _mm_cvtsi128_si32(_mm_or_si128(_mm_min_epu8(second, third), opaque)));
  out.high[j] = uint32_t(
      _mm_cvtsi128_si32(_mm_or_si128(_mm_max_epu8(second, third), opaque)));
}

void filterAcrossSse2(const uint32_t* padded, const FrameScaler::Axis& axis,
                      const LineOut& out, size_t j, size_t to) {
  const auto texelsOf = [&](size_t k) {
    return _mm_loadu_si128(
        reinterpret_cast<const __m128i*>(padded + axis.first[k] + kPad));
  };
  for (; j + 1 < to; j += 2) {
    const __m128i one = texelsOf(j), two = texelsOf(j + 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.value + 4 * j),
                     _mm_packs_epi32(weightedSum(one, axis, j),
                                     weightedSum(two, axis, j + 1)));
    storeRange(one, out, j);
    storeRange(two, out, j + 1);
  }
  if (j < to) {
    const __m128i one = texelsOf(j);
    const __m128i sum = weightedSum(one, axis, j);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out.value + 4 * j),
                     _mm_packs_epi32(sum, sum));
    storeRange(one, out, j);
  }
}

#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define HAS_AVX2 1
#define AVX2 __attribute__((target("avx2")))

// Sixteen bytes from `low` in the lower half, from `high` in the upper one.
AVX2 inline __m256i columnsApart(const void* low, const void* high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

AVX2 inline __m256i load256(const void* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

AVX2 inline void store256(void* at, __m256i bytes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes);
}

// As weightedSum for columns j and j + 1, one in each half; each pairing of
// channels is one shuffle.
AVX2 inline __m256i weightedSums(__m256i four, const FrameScaler::Axis& axis,
                                 size_t j) {
  const __m256i first = _mm256_setr_epi8(
      0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
      0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m256i second = _mm256_add_epi8(first, _mm256_set1_epi16(8));
  const __m256i p01 = _mm256_shuffle_epi8(four, first);
  const __m256i p23 = _mm256_shuffle_epi8(four, second);
  const __m256i sum = _mm256_add_epi32(
      _mm256_madd_epi16(p01, load256(axis.pairs[0].data() + 4 * j)),
      _mm256_madd_epi16(p23, load256(axis.pairs[1].data() + 4 * j)));
  return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(256)), 9);
}

// The lower and the higher of the nearest two texels (words 1 and 2 of
// each half), channel by channel and opaque, for columns j to j + 3 from
// the texels of j and j + 1 (`near`) and of j + 2 and j + 3 (`far`): the
// lows in the lower half, the highs in the upper.
AVX2 inline __m256i nearestRanges(__m256i near, __m256i far) {
  // In each half, the nearest two texels of one column, then of the other.
  const __m256i nearest = _mm256_castps_si256(_mm256_shuffle_ps(
      _mm256_castsi256_ps(near), _mm256_castsi256_ps(far), 0x99));
  // Even words the lower of each pair, odd words the higher.
  const __m256i ranges = _mm256_blend_epi32(
      _mm256_min_epu8(nearest, _mm256_srli_epi64(nearest, 32)),
      _mm256_max_epu8(nearest, _mm256_slli_epi64(nearest, 32)), 0xaa);
  // Halves j, j + 2 and j + 1, j + 3, lows and highs alternating: in order.
  const __m256i inOrder = _mm256_setr_epi32(0, 4, 2, 6, 1, 5, 3, 7);
  return _mm256_or_si256(_mm256_permutevar8x32_epi32(ranges, inOrder),
                         _mm256_set1_epi32(int32_t(kOpaque)));
}

// Four columns at a time, j and j + 1 in one register and j + 2 and j + 3
// in the other; the last few are left to the SSE2 loop.
AVX2 void filterAcrossAvx2(const uint32_t* padded,
                           const FrameScaler::Axis& axis, const LineOut& out,
                           size_t j, size_t to) {
  const uint32_t* texels = padded + kPad;
  const int* first = axis.first.data();
  int16_t* __restrict value = out.value;
  uint32_t* __restrict low = out.low;
  uint32_t* __restrict high = out.high;
  for (; j + 3 < to; j += 4) {
    const __m256i near = columnsApart(texels + first[j], texels + first[j + 1]);
    const __m256i far =
        columnsApart(texels + first[j + 2], texels + first[j + 3]);
    // Packing the two puts the halves' columns in the order j, j + 2,
    // j + 1, j + 3.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(value + 4 * j),
                        _mm256_permute4x64_epi64(
                            _mm256_packs_epi32(weightedSums(near, axis, j),
                                               weightedSums(far, axis, j + 2)),
                            0xd8));
    const __m256i both = nearestRanges(near, far);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low + j),
                     _mm256_castsi256_si128(both));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high + j),
                     _mm256_extracti128_si256(both, 1));
  }
  filterAcrossSse2(padded, axis, out, j, to);
}

// A row of the frame as three planes of bytes, blue, green and red, each
// `size` long and padded: 32 texels at a time, each eight's channels
// gathered into a quarter of a register apiece, then the quarters of four
// registers into one for each channel.
AVX2 void splitRow(const uint32_t* source, int width, uint8_t* planes,
                   size_t size) {
  const __m256i channelsApart =
      _mm256_setr_epi8(2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12, 3, 7, 11, 15,  //
                       2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12, 3, 7, 11, 15);
  const __m256i halvesApart = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  uint8_t* blue = planes + kPad;
  uint8_t* green = blue + size;
  uint8_t* red = green + size;
  int i = 0;
  for (; i + 32 <= width; i += 32) {
    // Blue, green, red and alpha of eight texels, in that order.
    __m256i eight[4];
    for (int k = 0; k < 4; ++k) {
      eight[k] = _mm256_permutevar8x32_epi32(
          _mm256_shuffle_epi8(load256(source + i + 8 * k), channelsApart),
          halvesApart);
    }
    // Blue of 16 texels, then red; green, then alpha.
    const __m256i blueRed[2] = {_mm256_unpacklo_epi64(eight[0], eight[1]),
                                _mm256_unpacklo_epi64(eight[2], eight[3])};
    const __m256i greenAlpha[2] = {_mm256_unpackhi_epi64(eight[0], eight[1]),
                                   _mm256_unpackhi_epi64(eight[2], eight[3])};
    store256(blue + i, _mm256_permute2x128_si256(blueRed[0], blueRed[1], 0x20));
    store256(green + i,
             _mm256_permute2x128_si256(greenAlpha[0], greenAlpha[1], 0x20));
    store256(red + i, _mm256_permute2x128_si256(blueRed[0], blueRed[1], 0x31));
  }
  for (; i < width; ++i) {
    blue[i] = uint8_t(source[i] >> 16);  // a frame's bytes are R, G, B, A
    green[i] = uint8_t(source[i] >> 8);
    red[i] = uint8_t(source[i]);
  }
  for (int c = 0; c < 3; ++c) padEnds(planes + size_t(c) * size, width);
}

// Eight columns' weighted sums of one channel, as weightedSum makes them:
// columns 0-3 (of the eight `half` names) in the lower half, 4-7 in the
// upper.
AVX2 inline __m256i pairSums(__m256i texels,
                             const FrameScaler::Axis::Window& window, int pair,
                             int half) {
  return _mm256_madd_epi16(
      _mm256_shuffle_epi8(texels, load256(window.pairs[pair][half])),
      load256(window.weights[pair] + 8 * half));
}

AVX2 inline __m256i channelSums(__m256i texels,
                                const FrameScaler::Axis::Window& window,
                                int half) {
  const __m256i sum = _mm256_add_epi32(pairSums(texels, window, 0, half),
                                       pairSums(texels, window, 1, half));
  return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(256)), 9);
}

// Sixteen columns' values of blue, green and red (columns 0-3 and 8-11 in
// the lower half, 4-7 and 12-15 in the upper) as filterAcross stores them,
// four channels a column: alpha is left at naught, which the range holds
// at opaque.
AVX2 inline void storeValues(const __m256i sums[3], int16_t* value) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i blueGreen[2] = {_mm256_unpacklo_epi16(sums[0], sums[1]),
                                _mm256_unpackhi_epi16(sums[0], sums[1])};
  const __m256i redAlpha[2] = {_mm256_unpacklo_epi16(sums[2], zero),
                               _mm256_unpackhi_epi16(sums[2], zero)};
  for (int k = 0; k < 2; ++k) {
    // Columns 8k + 0, 1 and 4, 5; then 8k + 2, 3 and 6, 7.
    const __m256i first = _mm256_unpacklo_epi32(blueGreen[k], redAlpha[k]);
    const __m256i second = _mm256_unpackhi_epi32(blueGreen[k], redAlpha[k]);
    auto* at = reinterpret_cast<__m256i*>(value + 32 * k);
    _mm256_storeu_si256(at, _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(at + 1, _mm256_permute2x128_si256(first, second, 0x31));
  }
}

// Sixteen columns' ranges of blue, green and red (the lows in the lower
// half, the highs in the upper) as filterAcross stores them, opaque.
AVX2 inline void storeRanges(const __m256i ranges[3], uint32_t* low,
                             uint32_t* high) {
  const __m256i opaque = _mm256_set1_epi8(-1);
  const __m256i blueGreen[2] = {_mm256_unpacklo_epi8(ranges[0], ranges[1]),
                                _mm256_unpackhi_epi8(ranges[0], ranges[1])};
  const __m256i redAlpha[2] = {_mm256_unpacklo_epi8(ranges[2], opaque),
                               _mm256_unpackhi_epi8(ranges[2], opaque)};
  for (int k = 0; k < 4; ++k) {
    const __m256i words =
        k % 2 == 0 ? _mm256_unpacklo_epi16(blueGreen[k / 2], redAlpha[k / 2])
                   : _mm256_unpackhi_epi16(blueGreen[k / 2], redAlpha[k / 2]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low + 4 * k),
                     _mm256_castsi256_si128(words));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high + 4 * k),
                     _mm256_extracti128_si256(words, 1));
  }
}

// The whole windows over columns `from` to `to` (not included) of a row of
// the frame, from its planes (splitRow), each channel's 16 texels in both
// halves of a register.
AVX2 void filterApartAvx2(const uint32_t* source, int width, uint8_t* planes,
                          const FrameScaler::Axis& axis, const LineOut& out,
                          size_t from, size_t to) {
  const size_t size = planeSize(width);
  splitRow(source, width, planes, size);
  for (size_t n = from / kWindow; n * kWindow < to; ++n) {
    const FrameScaler::Axis::Window& window = axis.windows[n];
    __m256i sums[3], ranges[3];
    for (int c = 0; c < 3; ++c) {
      const __m256i texels = _mm256_broadcastsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(
              planes + size_t(c) * size + size_t(window.first + kPad))));
      sums[c] = _mm256_packs_epi32(channelSums(texels, window, 0),
                                   channelSums(texels, window, 1));
      // Texel 1 of each column, then texel 2, and the other way round.
      const __m256i nearest =
          _mm256_shuffle_epi8(texels, load256(window.nearest));
      const __m256i swapped = _mm256_permute2x128_si256(nearest, nearest, 1);
      ranges[c] = _mm256_blend_epi32(_mm256_min_epu8(nearest, swapped),
                                     _mm256_max_epu8(nearest, swapped), 0xf0);
    }
    const size_t j = n * kWindow;
    storeValues(sums, out.value + 4 * j);
    storeRanges(ranges, out.low + j, out.high + j);
  }
}

// Sixteen channels' levels of an output row, from 32nds of a level,
// rounded, in 16 bits (as filterDownFrom), as bytes: the range a level is
// held within lies within 0 to 255, so the packing's saturation changes
// nothing.
AVX2 inline __m256i levels(const __m256i value[4], const __m256i weight[4]) {
  __m256i sum = _mm256_mulhi_epi16(value[0], weight[0]);
  for (int k = 1; k < 4; ++k) {
    sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(value[k], weight[k]));
  }
  return _mm256_srai_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(16)), 5);
}

// 32 bytes at a time of each row, the lines read once for both; the bytes
// are held within their range 32 at a time.
template <int kRows>
AVX2 void filterRowsDownAvx2(const Lines& l, const RowsOut& rows, int n) {
  // Copies the compiler can keep in registers: the rows written could, for
  // all it knows, hold `l` and `rows`.
  const Lines lines = l;
  uint8_t* out[kRows];
  __m256i weight[kRows][4];
  for (int r = 0; r < kRows; ++r) {
    out[r] = rows.out[r];
    for (int k = 0; k < 4; ++k) {
      weight[r][k] = _mm256_set1_epi16(rows.weight[r][k]);
    }
  }
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i first[4], second[4];
    for (int k = 0; k < 4; ++k) {
      first[k] = load256(lines.value[k] + i);
      second[k] = load256(lines.value[k] + i + 16);
    }
    const __m256i low =
        _mm256_min_epu8(load256(lines.low[0] + i), load256(lines.low[1] + i));
    const __m256i high =
        _mm256_max_epu8(load256(lines.high[0] + i), load256(lines.high[1] + i));
    for (int r = 0; r < kRows; ++r) {
      const __m256i bytes = _mm256_permute4x64_epi64(
          _mm256_packus_epi16(levels(first, weight[r]),
                              levels(second, weight[r])),
          0xd8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[r] + i),
                          _mm256_min_epu8(_mm256_max_epu8(bytes, low), high));
    }
  }
  for (int r = 0; r < kRows; ++r) {
    filterDownFrom(lines, rows.weight[r], out[r], i, n);
  }
}

AVX2 void filterDownAvx2(const Lines& l, const RowsOut& rows, int n) {
  if (rows.count == 2) {
    filterRowsDownAvx2<2>(l, rows, n);
  } else {
    filterRowsDownAvx2<1>(l, rows, n);
  }
}

#undef AVX2
#endif

}  // namespace

struct FrameScaler::Kernels {
  // Columns `from` to `to` (not included) of one row.
  void (*across)(const uint32_t* padded, const Axis& axis, const LineOut& out,
                 size_t from, size_t to);
  // `n` bytes of each of the rows.
  void (*down)(const Lines& lines, const RowsOut& rows, int n);
  // As `across`, from a row of the frame split into `planes`, where the
  // axis has windows; none where the instructions have no such kernel.
  void (*apart)(const uint32_t* source, int width, uint8_t* planes,
                const Axis& axis, const LineOut& out, size_t from, size_t to);
};

namespace {

const FrameScaler::Kernels* kernelsFor(Instructions atMost) {
  static constexpr FrameScaler::Kernels plain{filterAcrossPlain,
                                              filterDownPlain, nullptr};
#if defined(__SSE2__)
  static constexpr FrameScaler::Kernels sse2{filterAcrossSse2, filterDownPlain,
                                             nullptr};
#endif
#if defined(HAS_AVX2)
  static constexpr FrameScaler::Kernels avx2{filterAcrossAvx2, filterDownAvx2,
                                             filterApartAvx2};
  if (atMost >= Instructions::avx2 && __builtin_cpu_supports("avx2")) {
    return &avx2;
  }
#endif
#if defined(__SSE2__)
  if (atMost >= Instructions::sse2) return &sse2;
#endif
  return &plain;
}

bool liesWithin(const PartOf& part, const PixelRoom& room) {
  return part.left >= 0 && part.top >= 0 &&
         part.left + room.width <= part.width &&
         part.top + room.height <= part.height;
}

void copyFlipped(const uint32_t* frame, int height, const PartOf& part,
                 const PixelRoom& room) {
  for (int y = 0; y < room.height; ++y) {
    const uint32_t* from =
        frame + size_t(height - 1 - part.top - y) * part.width + part.left;
    uint32_t* to = room.pixels + size_t(y) * room.stride;
    for (int x = 0; x < room.width; ++x) {
      to[x] = redBlueSwapped(from[x]) | kOpaque;
    }
  }
}

}  // namespace

FrameScaler::FrameScaler(Instructions atMost) : kernels_(kernelsFor(atMost)) {}

void FrameScaler::scale(const uint32_t* frame, int width, int height,
                        const PixelRoom& view) {
  scale(frame, width, height, {view.width, view.height, 0, 0}, view);
}

void FrameScaler::scale(const uint32_t* frame, int width, int height,
                        const PartOf& part, const PixelRoom& room) {
  if (width <= 0 || height <= 0 || room.width <= 0 || room.height <= 0 ||
      !liesWithin(part, room)) {
    return;
  }
  if (width == part.width && height == part.height) {
    copyFlipped(frame, height, part, room);
    return;
  }
  prepare(width, height, part.width, part.height);
  const int from = part.left, to = part.left + room.width;
  for (int y = 0; y < room.height;) {
    const size_t at = size_t(part.top + y);
    Lines lines;
    for (int k = 0; k < 4; ++k) {
      const Line& line = lineFor(frame, height, down_.first[at] + k, from, to);
      lines.value[k] = line.value.data() + 4 * from;
      if (k == 1 || k == 2) {
        lines.low[k - 1] =
            reinterpret_cast<const uint8_t*>(line.low.data() + from);
        lines.high[k - 1] =
            reinterpret_cast<const uint8_t*>(line.high.data() + from);
      }
    }
    // The next row, if it lies between the same four lines, is made in the
    // same walk over them.
    RowsOut rows{};
    for (; rows.count < 2 && y < room.height &&
           down_.first[size_t(part.top + y)] == down_.first[at];
         ++rows.count, ++y) {
      rows.out[rows.count] =
          reinterpret_cast<uint8_t*>(room.pixels + size_t(y) * room.stride);
      for (int k = 0; k < 4; ++k) {
        rows.weight[rows.count][k] = down_.weight[k][size_t(part.top + y)];
      }
    }
    kernels_->down(lines, rows, 4 * room.width);
  }
}

void FrameScaler::prepare(int width, int height, int viewWidth,
                          int viewHeight) {
  if (across_.from != width || across_.to != viewWidth) {
    across_ = makeAxis(width, viewWidth);
    if (kernels_->apart != nullptr) addWindows(across_);
    padded_.resize(size_t(width + 2 * kPad));
    planes_.resize(3 * planeSize(width));
    // Whole windows are filtered, up to 15 columns beyond the view's.
    const size_t columns = size_t(viewWidth + kWindow - 1) / kWindow * kWindow;
    for (Line& line : lines_) {
      line.value.resize(4 * columns);
      line.low.resize(columns);
      line.high.resize(columns);
    }
  }
  if (down_.from != height || down_.to != viewHeight) {
    down_ = makeAxis(height, viewHeight);
  }
  for (Line& line : lines_) line.row = -1;
}

// The line of source row `row` (from the top, clamped to the frame), made
// for columns `from` to `to`, if it is not among the four kept. Rows are
// asked for in order, four at a time, so each is made once.
const FrameScaler::Line& FrameScaler::lineFor(const uint32_t* frame, int height,
                                              int row, int from, int to) {
  row = std::clamp(row, 0, height - 1);
  Line& line = lines_[row % 4];
  if (line.row == row) return line;
  const int width = across_.from;
  const uint32_t* source = frame + size_t(height - 1 - row) * width;
  prefetchRow(source - width, width, row + 1 < height);
  const LineOut out{line.value.data(), line.low.data(), line.high.data()};
  if (!across_.windows.empty()) {
    kernels_->apart(source, width, planes_.data(), across_, out, size_t(from),
                    size_t(to));
  } else {
    padRow(source, width, padded_.data());
    kernels_->across(padded_.data(), across_, out, size_t(from), size_t(to));
  }
  line.row = row;
  return line;
}

}  // namespace engine::gl
