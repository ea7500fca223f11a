// The batch modulus on four lanes. The build compiles this file for AVX2 on x86-64 (and Modulus over a span
// calls it only where the processor has AVX2); fused multiply-adds stay off, so every product and sum is
// rounded as the single Modulus rounds it.
#include "dsp/modulus_lanes.h"

namespace voxtrel {

void ModulusLanes4(const Complex* z, double* out, size_t n) { modulus_lanes::Modulus<4>(z, out, n); }

}  // namespace voxtrel
