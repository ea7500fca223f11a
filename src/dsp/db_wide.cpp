// The batch decibel conversion on four lanes. The build compiles this file for AVX2 on x86-64 (and
// PowerToDb calls it only where the processor has AVX2); fused multiply-adds stay off, so every product
// and sum is rounded as the single conversion rounds it.
#include "dsp/db_lanes.h"

namespace voxtrel {

void PowerToDbLanes4(const double* power, double* out, size_t n, int floor_db, double silent) {
  db_lanes::PowerToDbLanes<4>(power, out, n, floor_db, silent);
}

}  // namespace voxtrel
