// The vowel charts' measurements: one chart point (the frame low-passed and measured at the click), the
// segment series of a 0.5-s vowel (50 points at 10 ms), and loading a full chart file of 199 points.
// vowel_chart_bench_qt.cpp draws that chart.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_signals.h"
#include "vowel/chart_file.h"
#include "vowel/point_measurement.h"
#include "vowel/segment_series.h"

namespace voxtrel {
namespace {

constexpr int kPeak = 1500;

void BM_VowelPoint(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const auto signal = bench::GlidingVowel(rate, 1.0, 14000, false);
  int64_t p = rate / 10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vowel::MeasurePoint(signal, p, rate, kPeak));
    p = p < rate / 2 ? p + 37 : rate / 10;
  }
}
BENCHMARK(BM_VowelPoint)->Arg(11025)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_VowelSegmentSeries(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const auto signal = bench::GlidingVowel(rate, 1.0, 14000, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vowel::SegmentSeries(signal, rate / 4, rate / 4 + rate / 2, rate, kPeak));
  }
}
BENCHMARK(BM_VowelSegmentSeries)->Arg(11025)->Arg(16000)->Unit(benchmark::kMillisecond);

// A hertz chart of 199 points spread over the chart.
std::string FullChartFile() {
  vowel::VowelChart chart;
  for (int i = 0; i < vowel::kMaxChartPoints; ++i) {
    vowel::VowelFormants f;
    f.frequency = {250.0 + 5 * i, 700.0 + 11 * i, 2500.0 + 3 * i, 3500};
    vowel::AddMeasuredPoint(chart, f);
    chart.current_shape = static_cast<vowel::MarkerShape>(i % vowel::kPointShapeCount);
  }
  return vowel::EncodeChartFile(chart, vowel::Coordinates::kHertz);
}

void BM_VowelChartLoad(benchmark::State& state) {
  const std::string bytes = FullChartFile();
  for (auto _ : state) {
    vowel::VowelChart chart;
    vowel::LoadChartFile(chart, *vowel::DecodeChartFile(bytes), true);
    benchmark::DoNotOptimize(chart.points.data());
  }
}
BENCHMARK(BM_VowelChartLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
