// The frame analyses: a pitch-correction image over a full screen (1240 columns of 10 ms) of both kinds,
// the frame parameters of one frame, the LTA of 60 s at 16 kHz (one core; bench/praat/lta.praat times
// Praat's To Ltas over the same stretch), a consonant series of 0.5 s and one glottal-wave curve.
// frame_bench_qt.cpp measures the frame-parameter paint with its drawing.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_signals.h"
#include "dsp/fft.h"
#include "frame/consonant.h"
#include "frame/correction_view.h"
#include "frame/frame_parameters.h"
#include "frame/glottal_wave.h"
#include "frame/lta.h"

namespace voxtrel {
namespace {

constexpr int kPeak = 4000;
constexpr int kScreenColumns = 1240;

void BM_CorrectionViewFullScreen(benchmark::State& state) {
  InitSpectralTables();
  const int rate = static_cast<int>(state.range(0));
  const auto kind = state.range(1) == 0 ? frame::CorrectionKind::kNarrowBand : frame::CorrectionKind::kCepstrum;
  const auto signal = bench::GlidingVowel(rate, kScreenColumns / 100.0 + 0.2, 14000, false);
  frame::CorrectionImageRequest r;
  r.kind = kind;
  r.signal = signal;
  r.sample_rate = rate;
  r.view_length = kScreenColumns * rate / 100;
  r.amplitude_peak = kPeak;
  r.gain = kind == frame::CorrectionKind::kCepstrum ? frame::kCepstrumGain : frame::kNarrowBandGain;
  for (auto _ : state) benchmark::DoNotOptimize(frame::ComputeCorrectionImage(r));
}
BENCHMARK(BM_CorrectionViewFullScreen)->Args({16000, 0})->Args({16000, 1})->Args({22050, 0})->Args({22050, 1})
    ->Unit(benchmark::kMillisecond);

void BM_FrameParameters(benchmark::State& state) {
  InitSpectralTables();
  const auto signal = bench::GlidingVowel(16000, 1.0, 14000, false);
  std::vector<float> track(100, 100.0f);
  frame::FrameParametersInput in;
  in.signal = signal;
  in.sample_rate = 16000;
  in.sel_start = 8000;
  in.amplitude_peak = kPeak;
  in.pitch_track = track;
  for (auto _ : state) benchmark::DoNotOptimize(frame::ComputeFrameParameters(in));
}
BENCHMARK(BM_FrameParameters)->Unit(benchmark::kMicrosecond);

void BM_Lta60Seconds(benchmark::State& state) {
  InitSpectralTables();
  const auto signal = bench::GlidingVowel(16000, 60.0, 14000, true);
  for (auto _ : state) benchmark::DoNotOptimize(frame::ComputeLta(signal, 16000, 0, 60 * 16000));
}
BENCHMARK(BM_Lta60Seconds)->Unit(benchmark::kMillisecond);

void BM_ConsonantSeriesHalfSecond(benchmark::State& state) {
  InitSpectralTables();
  const auto signal = bench::GlidingVowel(16000, 1.0, 14000, true);
  for (auto _ : state) benchmark::DoNotOptimize(frame::ConsonantSeries(signal, 16000, {1600, 1600 + 7999}));
}
BENCHMARK(BM_ConsonantSeriesHalfSecond)->Unit(benchmark::kMicrosecond);

void BM_GlottalWave(benchmark::State& state) {
  InitSpectralTables();
  const auto signal = bench::GlidingVowel(16000, 1.0, 14000, false);
  const std::vector<float> curve(100, 100.0f);
  for (auto _ : state) benchmark::DoNotOptimize(frame::EstimateGlottalWave({signal, 16000, 8000, curve, 1260}));
}
BENCHMARK(BM_GlottalWave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
