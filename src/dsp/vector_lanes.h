#pragma once
// The vector types of the kernels that work on several values at a time, and the choice between their two
// widths: two lanes on the x86-64 baseline, four where the processor has AVX2 (those kernels are compiled
// for it in the *_wide.cpp files and run only when UseFourLanes() says so).

#include <cstdint>

#if defined(__AVX__)
#include <immintrin.h>
#endif

// The vector types never cross a function boundary once the kernels are inlined: the calling-convention
// note about them does not concern any caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace voxtrel {

template <int L>
struct LaneTypes;
template <>
struct LaneTypes<2> {
  typedef double Values __attribute__((vector_size(2 * sizeof(double))));
  typedef int64_t Bits __attribute__((vector_size(2 * sizeof(int64_t))));
  typedef int32_t Ints __attribute__((vector_size(2 * sizeof(int32_t))));
};
template <>
struct LaneTypes<4> {
  typedef double Values __attribute__((vector_size(4 * sizeof(double))));
  typedef int64_t Bits __attribute__((vector_size(4 * sizeof(int64_t))));
  typedef int32_t Ints __attribute__((vector_size(4 * sizeof(int32_t))));
};

// True when the four-lane kernels may run on this processor; asked once.
bool UseFourLanes();

namespace {  // compiled apart for each width's flags, as the kernels that use it

// v cut toward zero, for values below 2^31 in magnitude: one rounding instruction on four lanes with AVX
// (which leaves a small negative fraction as −0), a conversion to integers and back otherwise (which gives 0).
template <int L>
[[gnu::always_inline]] inline typename LaneTypes<L>::Values TowardZero(typename LaneTypes<L>::Values v) {
#if defined(__AVX__)
  if constexpr (L == 4) return _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
#endif
  return __builtin_convertvector(__builtin_convertvector(v, typename LaneTypes<L>::Ints),
                                 typename LaneTypes<L>::Values);
}

}  // namespace

}  // namespace voxtrel
