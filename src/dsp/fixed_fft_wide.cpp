// The fixed-point real and inverse transforms on four lanes. The build compiles this file for AVX2 on x86-64 (and
// RealFftFixed calls it only where the processor has AVX2); fused multiply-adds stay off, so every product
// is rounded as the baseline rounds it (exact here in any case).
#include "dsp/fixed_fft_lanes.h"

namespace voxtrel {

bool RealFftFixedInDoubles4(const double* x, Complex* out, int n) { return RealFftFixedInDoubles<4>(x, out, n); }
bool RealFftFixedPowerInDoubles4(const double* x, int length, double* power, int n) {
  return RealFftFixedPowerInDoubles<4>(x, length, power, n);
}
bool InverseFftFixedInDoubles4(const Complex* x, Complex* out, int n) {
  return InverseFftFixedInDoubles<4>(x, out, n);
}

}  // namespace voxtrel
