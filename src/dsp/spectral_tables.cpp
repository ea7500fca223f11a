/*
 * Fills the shared lookup tables once and hands them out by const reference. The accessors do not
 * build anything, so InitSpectralTables must have run before the first lookup. Its flag is not
 * synchronised, so that first call belongs before any threads start.
 */
#include "dsp/spectral_tables.h"

#include <cmath>

namespace voxtrel {
namespace {

std::array<Complex, kTwiddleStorage> twiddles;
FixedTwiddles fixed_twiddles;
Log10Tables log10_tables;
std::array<double, kHypotSteps + 1> hypot_table;
bool initialized = false;

}  // namespace

void InitSpectralTables() {
  if (initialized) return;
  for (int k = 0; k < kTwiddleCount; ++k) {
    const double angle = k * kTwiddleAngleStep;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    twiddles[k] = Complex(c, s);
    // The conversion truncates toward zero.
    fixed_twiddles.c[k] = static_cast<int32_t>(kFixedOne * c);
    // At k = 1 the product is about −201.06 and is stored as −201; rounding down would give −202.
    fixed_twiddles.s[k] = static_cast<int32_t>(kFixedOne * s);
  }
  for (int i = 0; i < kLog10CountA; ++i) log10_tables.a[i] = std::log10(1.0 + 0.0025 * i);
  for (int i = 0; i < kLog10CountB; ++i) log10_tables.b[i] = std::log10(2.0 + 0.005 * i);
  for (int i = 0; i < kLog10CountD; ++i) log10_tables.d[i] = std::log10(5.0 + 0.01 * i);
  // The end is inclusive because equal parts give the ratio 1, which is entry 500.
  for (int i = 0; i <= kHypotSteps; ++i) {
    const double r = static_cast<double>(i) / kHypotSteps;
    hypot_table[i] = std::sqrt(1.0 + r * r);
  }
  initialized = true;
}

const std::array<Complex, kTwiddleStorage>& TwiddleTable() { return twiddles; }
const FixedTwiddles& FixedTwiddleTable() { return fixed_twiddles; }
const Log10Tables& Log10Table() { return log10_tables; }
const std::array<double, kHypotSteps + 1>& HypotTable() { return hypot_table; }

}  // namespace voxtrel
