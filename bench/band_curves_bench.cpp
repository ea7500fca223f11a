// The per-column curves of one full view of the top band: 1240 columns of 10 ms at 44,100 Hz.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "dsp/band_curves.h"

namespace voxtrel {
namespace {

void BM_BandCurvesFullView(benchmark::State& state) {
  constexpr int kRate = 44100;
  constexpr int kLength = 1240 * kRate / 100;
  std::vector<int16_t> x(kLength);
  for (int i = 0; i < kLength; ++i) x[i] = static_cast<int16_t>(8000 * std::sin(i * 0.031) + (i % 601) - 300);
  for (auto _ : state) {
    BandCurves c = ComputeBandCurves(x, 0, kLength, kRate, 100);
    benchmark::DoNotOptimize(c.amplitude_peak);
  }
  state.SetItemsProcessed(state.iterations() * kLength);
}
BENCHMARK(BM_BandCurvesFullView)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voxtrel
