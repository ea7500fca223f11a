#include "dsp/spectral_tables.h"

#include <algorithm>
#include <cmath>

namespace voxtrel {
namespace {

std::array<Complex, kTwiddleStorage> twiddles;
FixedTwiddles fixed_twiddles;
FixedStageTwiddles fixed_stage_twiddles;
StageTwiddles stage_twiddles;
std::array<uint16_t, kBitReverseStorage> bit_reverse;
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
    fixed_twiddles.s[k] = static_cast<int32_t>(kFixedOne * s);
  }
  for (int g = 2; g <= kTwiddleStorage; g *= 2) {
    const int step = kTwiddleStorage / g;
    for (int j = 0; j < g / 2; ++j) {
      fixed_stage_twiddles.c[FixedStageOffset(g) + j] = fixed_twiddles.c[j * step] * kFixedStageScale;
      fixed_stage_twiddles.s[FixedStageOffset(g) + j] = fixed_twiddles.s[j * step] * kFixedStageScale;
      stage_twiddles.c[FixedStageOffset(g) + j] = twiddles[j * step].re;
      stage_twiddles.s[FixedStageOffset(g) + j] = twiddles[j * step].im;
    }
  }
  // rev[0] = 0, rev[1] = n/2, rev[2k] = rev[k]/2, rev[2k+1] = rev[k]/2 + n/2.
  for (int n = 1; n <= kTwiddleStorage; n *= 2) {
    uint16_t* rev = bit_reverse.data() + (n - 1);
    rev[0] = 0;
    if (n == 1) continue;
    rev[1] = static_cast<uint16_t>(n / 2);
    for (int k = 1; k < n / 2; ++k) {
      rev[2 * k] = static_cast<uint16_t>(rev[k] / 2);
      rev[2 * k + 1] = static_cast<uint16_t>(rev[k] / 2 + n / 2);
    }
  }
  for (int i = 0; i < kLog10CountA; ++i) log10_tables.a[i] = std::log10(1.0 + 0.0025 * i);
  for (int i = 0; i < kLog10CountB; ++i) log10_tables.b[i] = std::log10(2.0 + 0.005 * i);
  for (int i = 0; i < kLog10CountD; ++i) log10_tables.d[i] = std::log10(5.0 + 0.01 * i);
  auto joined = std::copy(log10_tables.a.begin(), log10_tables.a.end(), log10_tables.joined.begin());
  joined = std::copy(log10_tables.b.begin(), log10_tables.b.end(), joined);
  std::copy(log10_tables.d.begin(), log10_tables.d.end(), joined);
  for (int i = 0; i <= kHypotSteps; ++i) {
    const double r = static_cast<double>(i) / kHypotSteps;
    hypot_table[i] = std::sqrt(1.0 + r * r);
  }
  initialized = true;
}

const std::array<Complex, kTwiddleStorage>& TwiddleTable() { return twiddles; }
const FixedTwiddles& FixedTwiddleTable() { return fixed_twiddles; }
const FixedStageTwiddles& FixedStageTable() { return fixed_stage_twiddles; }
const StageTwiddles& StageTable() { return stage_twiddles; }
const uint16_t* BitReverseTable(int n) { return bit_reverse.data() + (n - 1); }
const Log10Tables& Log10Table() { return log10_tables; }
const std::array<double, kHypotSteps + 1>& HypotTable() { return hypot_table; }

}  // namespace voxtrel
