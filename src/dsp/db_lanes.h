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

#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"


namespace voxtrel {

// out[k] = PowerToDb(power[k], floor_db) for the first n bins, n a multiple of the lane count.
void PowerToDbLanes2(const double* power, double* out, size_t n, int floor_db);
void PowerToDbLanes4(const double* power, double* out, size_t n, int floor_db);

namespace {

namespace db_lanes {

// Powers above this are shown at the top of the scale (140 dB before the floor).
constexpr double kPowerCeiling = 1e14;
constexpr int kLargestExponent = 46;  // of the powers 1 … 10¹⁴

// Per octave [2^e, 2^(e+1)): the decades d at or below its start, 10^d, and 10^(d+1), the one power of ten
// the octave may hold.
struct OctaveTables {
  std::array<double, kLargestExponent + 1> decades{};
  std::array<double, kLargestExponent + 1> below{};
  std::array<double, kLargestExponent + 1> above{};
};
constexpr OctaveTables kOctaves = [] {
  OctaveTables t{};
  double octave = 1.0, below = 1.0;
  int d = 0;
  for (int e = 0; e <= kLargestExponent; ++e, octave *= 2.0) {
    while (d < static_cast<int>(kDecadeTable.size()) && kDecadeTable[static_cast<size_t>(d)] <= octave) {
      below = kDecadeTable[static_cast<size_t>(d)];
      ++d;
    }
    t.decades[static_cast<size_t>(e)] = d;
    t.below[static_cast<size_t>(e)] = below;
    t.above[static_cast<size_t>(e)] = kDecadeTable[static_cast<size_t>(d)];
  }
  return t;
}();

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

template <int L>
[[gnu::always_inline]] inline void PowerToDbLanes(const double* power, double* out, size_t n, int floor_db) {
  using Values = typename LaneTypes<L>::Values;
  using Bits = typename LaneTypes<L>::Bits;
  using Ints = typename LaneTypes<L>::Ints;
  const double* joined = Log10Table().joined.data();
  const double floor = floor_db;
  // In two passes over a block, as the single conversion's batch does: one long chain of dependent steps per
  // group of lanes fills the processor's window with few groups at a time, two short ones let it overlap
  // many.
  constexpr size_t kBlockGroups = 16;
  Values mantissas[kBlockGroups];
  Values decades[kBlockGroups];
  for (size_t from = 0; from < n; from += kBlockGroups * L) {
    const size_t groups = std::min(kBlockGroups, (n - from) / L);
    for (size_t g = 0; g < groups; ++g) {
      Values p;
      std::memcpy(&p, power + from + g * L, sizeof p);
      // p > 1 ? p : 1 takes a NaN to 1, as the single conversion's clamp does.
      p = p > 1.0 ? p : 1.0;
      p = p < kPowerCeiling ? p : kPowerCeiling;
      const Bits exponent = ((Bits)p >> 52) - 1023;
      const Values below = Read<L, Values>(kOctaves.below.data(), exponent);
      const Values above = Read<L, Values>(kOctaves.above.data(), exponent);
      const Bits up = p >= above;  // all ones where p has reached the octave's power of ten
      const Values none = {}, one = none + 1.0;
      decades[g] = Read<L, Values>(kOctaves.decades.data(), exponent) + (up ? one : none);
      mantissas[g] = p / (up ? above : below);
    }
    for (size_t g = 0; g < groups; ++g) {
      const Values m = mantissas[g];
      // The region's step count, first value, last index and place in the joined table.
      const Bits two = m >= 2.0, five = m >= 5.0;
      const Values steps = five ? 100.0 : (two ? 200.0 : 400.0);
      const Values first = five ? 5.0 : (two ? 2.0 : 1.0);
      constexpr int64_t kLastA = kLog10CountA - 1, kLastB = kLog10CountB - 1, kLastD = kLog10CountD - 1;
      constexpr int64_t kOffsetB = kLog10CountA, kOffsetD = kLog10CountA + kLog10CountB;
      const Ints last = __builtin_convertvector(five ? kLastD : (two ? kLastB : kLastA), Ints);
      const Ints offset = __builtin_convertvector(five ? kOffsetD : (two ? kOffsetB : int64_t{0}), Ints);
      Ints within = __builtin_convertvector(steps * (m - first), Ints);
      within = within < last ? within : last;
      const Values level = Read<L, Values>(joined, offset + within);
      Values db = 10.0 * (level + decades[g]) - floor;
      db = db > 0.0 ? db : 0.0;
      std::memcpy(out + from + g * L, &db, sizeof db);
    }
  }
}

}  // namespace db_lanes
}  // namespace
}  // namespace voxtrel
