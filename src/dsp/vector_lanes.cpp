#include "dsp/vector_lanes.h"

namespace voxtrel {

bool UseFourLanes() {
#if defined(VOXTREL_WIDE_FIXED_FFT)
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
#else
  return false;
#endif
}

}  // namespace voxtrel
