#pragma once
// The vector types of the kernels that work on several values at a time, and the choice between their two
// widths: two lanes on the x86-64 baseline, four where the processor has AVX2 (those kernels are compiled
// for it in the *_wide.cpp files and run only when UseFourLanes() says so).

#include <cstdint>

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

}  // namespace voxtrel
