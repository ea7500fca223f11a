// The double-precision real transform on four lanes. The build compiles this file for AVX2 on x86-64 (and
// RealFft calls it only where the processor has AVX2); fused multiply-adds stay off, so every product and
// sum is rounded as the transform one butterfly at a time rounds it.
#include "dsp/float_fft_lanes.h"

namespace voxtrel {

void RealFftInLanes4(const double* x, Complex* out, int n) { float_lanes::RealFft<4>(x, out, n); }

}  // namespace voxtrel
