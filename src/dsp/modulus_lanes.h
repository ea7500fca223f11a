#pragma once
// The table-driven modulus of many values L at a time: the kernel behind Modulus over a span, included by
// fft.cpp (two lanes, the x86-64 baseline) and by modulus_wide.cpp (four lanes, compiled for AVX2 and chosen
// at run time). Internal linkage keeps the two compilations apart, as in fixed_fft_lanes.h. Each lane takes
// the single Modulus's steps (the parts' magnitudes, the larger and the smaller, their ratio, the table
// entry it rounds to, one product), with the cases that have no ratio chosen by mask: the same value to the
// bit.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp/complex.h"
#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"


namespace voxtrel {

// out[k] = Modulus(z[k]) for the first n values, n a multiple of the lane count.
void ModulusLanes2(const Complex* z, double* out, size_t n);
void ModulusLanes4(const Complex* z, double* out, size_t n);

namespace {
namespace modulus_lanes {

template <int L>
[[gnu::always_inline]] inline void Modulus(const Complex* z, double* out, size_t n) {
  using Values = typename LaneTypes<L>::Values;
  using Bits = typename LaneTypes<L>::Bits;
  using Ints = typename LaneTypes<L>::Ints;
  typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
  const double* hypot = HypotTable().data();
  const double* parts = reinterpret_cast<const double*>(z);  // Complex is two doubles, re then im
  const Values none = {};
  for (size_t from = 0; from < n; from += L) {
    Values first, second;
    std::memcpy(&first, parts + 2 * from, sizeof first);
    std::memcpy(&second, parts + 2 * from + L, sizeof second);
    Values re, im;
    if constexpr (L == 2) {
      re = __builtin_shufflevector(first, second, 0, 2);
      im = __builtin_shufflevector(first, second, 1, 3);
    } else {
      re = __builtin_shufflevector(first, second, 0, 2, 4, 6);
      im = __builtin_shufflevector(first, second, 1, 3, 5, 7);
    }
    const Values a = (Values)((Bits)re & INT64_MAX), b = (Values)((Bits)im & INT64_MAX);
    const Values larger = a < b ? b : a;    // std::max(a, b)
    const Values smaller = b < a ? b : a;   // std::min(a, b)
    const Values r = smaller / larger;
    // A NaN part, or two infinite ones, has no ratio to look up, and shows through as a + b; so do two zero
    // parts, whose sum is the single Modulus's 0. Such a lane reads entry 0.
    const Bits ratio = r <= 1.0;
    const Ints index = __builtin_convertvector(kHypotSteps * (ratio ? r : none) + 0.5, Ints);
    const Pair low = {hypot[index[0]], hypot[index[1]]};
    Values entry;
    if constexpr (L == 2) {
      entry = low;
    } else {
      const Pair high = {hypot[index[2]], hypot[index[3]]};
      entry = __builtin_shufflevector(low, high, 0, 1, 2, 3);
    }
    const Values m = ratio ? larger * entry : a + b;
    std::memcpy(out + from, &m, sizeof m);
  }
}

}  // namespace modulus_lanes
}  // namespace
}  // namespace voxtrel
