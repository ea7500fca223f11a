#pragma once
// The batch power-to-decibel conversion L bins at a time: the kernel behind PowerToDb over a span, included
// by fft.cpp (two lanes, the x86-64 baseline) and by db_wide.cpp (four lanes, compiled for AVX2 and chosen
// at run time where the processor has it). Internal linkage keeps the two compilations apart, as in
// fixed_fft_lanes.h.
//
// Each lane carries out the single conversion's operations in its order: the same clamps, the same decade
// count, the same division by 10^d, the same product and truncation for the table step, the same sum for
// the level, so every bin comes out to the bit. Only the table reads are made lane by lane (gathers are
// slower than the loads they replace); the rest of the work, which one bin at a time leaves the processor
// short of issue slots, is shared by the lanes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"


namespace voxtrel {

// out[k] = PowerToDb(power[k], floor_db) for the first n bins, n a multiple of the lane count. `silent` is a
// power at or below which every power's level is 0 (PowerToDb rises with the power): a block of bins that
// are all at or below it is written as zeros without converting them. 0 (or less) skips nothing.
void PowerToDbLanes2(const double* power, double* out, size_t n, int floor_db, double silent);
void PowerToDbLanes4(const double* power, double* out, size_t n, int floor_db, double silent);

namespace {

namespace db_lanes {

// Powers above this are shown at the top of the scale (140 dB before the floor).
constexpr double kPowerCeiling = 1e14;
constexpr int kLargestExponent = 46;  // of the powers 1 … 10¹⁴

// 10^d for d = 0 … 15, the divisors of the mantissa: the octave [2^e, 2^(e+1)) starts at or above 10^d for
// d = floor(e·log10 2) and holds at most the one power of ten after it, 10^(d+1).
constexpr std::array<double, 16> kDecadePowers = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kLog10Of2 = 0.30102999566398119521;
// e·log10 2 stays at least 0.01 from every whole number for the octaves of the powers, so its truncation is
// the count of decades at or below 2^e that the single conversion takes from its table.
constexpr bool kDecadeCountsExact = [] {
  double octave = 1.0;
  for (int e = 0; e <= kLargestExponent; ++e, octave *= 2.0) {
    int count = 0;
    while (count < static_cast<int>(kDecadeTable.size()) && kDecadeTable[static_cast<size_t>(count)] <= octave) {
      ++count;
    }
    if (static_cast<int>(e * kLog10Of2) != count) return false;
  }
  return true;
}();
static_assert(kDecadeCountsExact);

// The exponent field of a positive double with the bits of 2^52 set above it reads as 2^52 + 1023 + e.
constexpr int64_t kExponentAsDouble = 0x4330000000000000;
constexpr double kExponentBias = 4503599627370496.0 + 1023.0;

// table[index[i]] for the lanes i, built from halves: filled lane by lane, the compiler may assemble the
// vector in memory, and reading it back whole then waits for the halves' stores.
template <int L, typename Values, typename Index>
[[gnu::always_inline]] inline Values Read(const double* table, const Index& index) {
  typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
  const Pair low = {table[static_cast<size_t>(index[0])], table[static_cast<size_t>(index[1])]};
  if constexpr (L == 2) {
    return low;
  } else {
    const Pair high = {table[static_cast<size_t>(index[2])], table[static_cast<size_t>(index[3])]};
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
  }
}

// table[index[i]] and table[index[i] + 1] for the lanes i, each pair read at once.
template <int L, typename Values, typename Index>
[[gnu::always_inline]] inline void ReadPairs(const double* table, const Index& index, Values& first, Values& second) {
  typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
  Pair p[L];
  for (int i = 0; i < L; ++i) std::memcpy(&p[i], table + index[i], sizeof(Pair));
  if constexpr (L == 2) {
    first = __builtin_shufflevector(p[0], p[1], 0, 2);
    second = __builtin_shufflevector(p[0], p[1], 1, 3);
  } else {
    const Values even = __builtin_shufflevector(p[0], p[2], 0, 1, 2, 3);  // lanes 0 and 2
    const Values odd = __builtin_shufflevector(p[1], p[3], 0, 1, 2, 3);   // lanes 1 and 3
    first = __builtin_shufflevector(even, odd, 0, 4, 2, 6);
    second = __builtin_shufflevector(even, odd, 1, 5, 3, 7);
  }
}

// a > b ? a : b and a < b ? a : b (so b for a NaN a), as the single conversion's clamps take them.
template <int L, typename Values>
[[gnu::always_inline]] inline Values Larger(Values a, Values b) {
#if defined(__AVX__)
  if constexpr (L == 4) return _mm256_max_pd(a, b);
#endif
#if defined(__SSE2__)
  if constexpr (L == 2) return _mm_max_pd(a, b);
#endif
  return a > b ? a : b;
}
template <int L, typename Values>
[[gnu::always_inline]] inline Values Smaller(Values a, Values b) {
#if defined(__AVX__)
  if constexpr (L == 4) return _mm256_min_pd(a, b);
#endif
#if defined(__SSE2__)
  if constexpr (L == 2) return _mm_min_pd(a, b);
#endif
  return a < b ? a : b;
}

template <int L>
[[gnu::always_inline]] inline void PowerToDbLanes(const double* power, double* out, size_t n, int floor_db,
                                                  double silent) {
  using Values = typename LaneTypes<L>::Values;
  using Bits = typename LaneTypes<L>::Bits;
  using Ints = typename LaneTypes<L>::Ints;
  typedef uint64_t Unsigned __attribute__((vector_size(L * sizeof(uint64_t))));
  const double* joined = Log10Table().joined.data();
  const Values none = {}, one = none + 1.0;
  const Values floor = none + floor_db;
  // In two passes over a block, as the single conversion's batch does: one long chain of dependent steps per
  // group of lanes fills the processor's window with few groups at a time, two short ones let it overlap
  // many.
  constexpr size_t kBlockGroups = 16;
  Values mantissas[kBlockGroups];
  Values decades[kBlockGroups];
  for (size_t from = 0; from < n; from += kBlockGroups * L) {
    const size_t groups = std::min(kBlockGroups, (n - from) / L);
    // A quiet block (a pause, an empty band) is common, and its levels are known.
    Bits loud = {};
    for (size_t g = 0; g < groups; ++g) {
      Values p;
      std::memcpy(&p, power + from + g * L, sizeof p);
      loud |= !(p <= silent);  // a NaN is converted
    }
    bool any_loud = false;
    for (int i = 0; i < L; ++i) any_loud |= loud[i] != 0;
    if (!any_loud) {
      std::memset(out + from, 0, sizeof(double) * groups * L);
      continue;
    }
    for (size_t g = 0; g < groups; ++g) {
      Values p;
      std::memcpy(&p, power + from + g * L, sizeof p);
      p = Smaller<L>(Larger<L>(p, one), none + kPowerCeiling);
      const Values exponent = (Values)(((Unsigned)p >> 52) | kExponentAsDouble) - kExponentBias;
      const Ints below_count = __builtin_convertvector(exponent * kLog10Of2, Ints);
      Values below, above;
      ReadPairs<L>(kDecadePowers.data(), below_count, below, above);
      const Bits up = p >= above;  // all ones where p has reached the octave's power of ten
      decades[g] = __builtin_convertvector(below_count, Values) + (up ? one : none);
      mantissas[g] = p / (up ? above : below);
    }
    for (size_t g = 0; g < groups; ++g) {
      const Values m = mantissas[g];
      // The region's step count, first value, last index and place in the joined table.
      const Bits two = m >= 2.0, five = m >= 5.0;
      const Values steps = five ? 100.0 : (two ? 200.0 : 400.0);
      const Values first = five ? 5.0 : (two ? 2.0 : 1.0);
      constexpr double kLastA = kLog10CountA - 1, kLastB = kLog10CountB - 1, kLastD = kLog10CountD - 1;
      constexpr double kOffsetB = kLog10CountA, kOffsetD = kLog10CountA + kLog10CountB;
      const Values last = five ? kLastD : (two ? kLastB : kLastA);
      const Values offset = five ? kOffsetD : (two ? kOffsetB : 0.0);
      // The truncated step capped at the last is the cap of the truncated step: the cap is whole.
      const Values within = TowardZero<L>(Smaller<L>(steps * (m - first), last));
      const Values level = Read<L, Values>(joined, __builtin_convertvector(within + offset, Ints));
      Values db = 10.0 * (level + decades[g]) - floor;
      db = db > 0.0 ? db : 0.0;
      std::memcpy(out + from + g * L, &db, sizeof db);
    }
  }
}

}  // namespace db_lanes
}  // namespace
}  // namespace voxtrel
