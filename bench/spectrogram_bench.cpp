// Spectrograms as the spectrum windows compute them: a full screen of columns (the single window on a
// 1260-pixel screen, 1218 columns) of wide-band, narrow-band, LPC and cepstrum analyses with their grey
// picture, and the filter-bank spectrogram at its 63,200-sample limit in a half of the two-spectrogram
// window. The drawing itself is one blit of the picture (Qt, not measured here).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/band_curves.h"
#include "workspace/workspace.h"
#include "bench_signals.h"
#include "dsp/fft.h"
#include "dsp/filter_bank_spectrogram.h"
#include "dsp/fir_filter.h"
#include "dsp/spectrogram.h"

namespace voxtrel {
namespace {

constexpr int kScreenColumns = 1260 - 40 - 2;
constexpr int kHalfWindowColumns = 1024 / 2 - 40;

std::vector<int16_t> Speech(int rate, double seconds) { return bench::GlidingVowel(rate, seconds, 12000, true); }

// AmplitudePeak of the whole signal seen as one view.
int Peak(const std::vector<int16_t>& s, int rate) {
  return ComputeBandCurves(s, 0, static_cast<int32_t>(s.size()), rate, DefaultTimeScale).amplitude_peak;
}

// range(0): mode, range(1): rate. Two seconds of speech fill the screen.
void BM_ScreenSpectrogram(benchmark::State& state) {
  InitSpectralTables();
  const int mode = static_cast<int>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  const auto signal = Speech(rate, 3.0);
  const std::vector<float> pitch(300, static_cast<float>(rate / 120.0));
  SpectrogramInput in;
  in.signal = signal;
  in.sample_rate = rate;
  in.view_length = static_cast<int32_t>(signal.size());
  in.amplitude_peak = Peak(signal, rate);
  in.pitch_track = pitch;
  in.mode = mode;
  const int divisor = mode == 11 ? 352 : (mode == 17 ? 39 : (mode == 14 ? 30 : 40));
  in.frame_length = std::min(512, mode == 11 && rate <= 12000 ? 32 : rate / divisor);
  in.gain = 4.0;
  in.span = ResolveSpectrogramSpan(rate / 2, rate / 2 + 2 * rate, 0, in.view_length, rate, kScreenColumns,
                                   kGreyScaleStyle);
  AnalysisWindow window{};
  BuildWindow(in.frame_length, mode == 12 ? kHammingWindow : kSineWindow, window);
  for (auto _ : state) {
    const SpectrogramColumns c = ComputeSpectrogramColumns(in, window);
    const GreyPicture p = MakeGreyPicture(c.grey, c.column_count);
    benchmark::DoNotOptimize(p.rgb.data());
  }
  state.counters["columns"] = kScreenColumns;
}
BENCHMARK(BM_ScreenSpectrogram)
    ->ArgNames({"mode", "rate"})
    ->Args({11, 16000})
    ->Args({17, 16000})
    ->Args({11, 44100})
    ->Args({17, 44100})
    ->Args({12, 16000})
    ->Args({14, 16000})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The filter bank at 16000 Hz over its longest segment.
void BM_FilterBankAtLimit(benchmark::State& state) {
  InitSpectralTables();
  const int rate = 16000;
  const auto signal = Speech(rate, 5.0);
  FilterBankInput in;
  in.signal = signal;
  in.sample_rate = rate;
  in.amplitude_peak = Peak(signal, rate);
  in.sel_start = 1000;
  in.sel_end = 1000 + kFilterBankMaxSegment;
  in.column_count = kHalfWindowColumns;
  in.frame_length = rate / 250;
  AnalysisWindow window{};
  for (auto _ : state) {
    const FilterBankResult r = FilterBankSpectrogram(in, window);
    benchmark::DoNotOptimize(r.grey.data());
  }
}
BENCHMARK(BM_FilterBankAtLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// One band edge over the longest segment: the bank's inner cost (511 of these per spectrogram).
void BM_BandEdgeFilter(benchmark::State& state) {
  const int rate = 16000;
  std::vector<double> taps(41);
  DesignFir(1000, 0.92, 20, false, rate, taps);
  std::vector<double> data(kFilterBankMaxSegment + 300, 1.0);
  for (auto _ : state) {
    if (state.range(0) == 0) {
      FirFilterBuffer(taps, kFilterBankMaxSegment, 50, data);
    } else {
      FilterBufferInPlace(taps, kFilterBankMaxSegment, 50, data);
    }
    benchmark::DoNotOptimize(data.data());
  }
}
BENCHMARK(BM_BandEdgeFilter)->ArgNames({"paired"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
