// One frame of each short-time spectrum (kind 0 frame spectrum, 1 LPC, 2 cepstrum, 3 homomorphic, each
// with its menu command's frame length and window), and a formant track over a full screen (1240 columns of
// 10 ms), on a synthetic vowel whose formants glide. bench/praat/formant_track.praat times Praat's
// To Formant (burg) over the same length.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "bench_signals.h"
#include "dsp/cepstrum.h"
#include "dsp/fft.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"
#include "workspace/frame_analyses.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {
namespace {

constexpr int kScreenColumns = 1240;

std::vector<int16_t> GlidingVowel(int rate, double seconds) { return bench::GlidingVowel(rate, seconds, 14000, false); }

// One frame as a spectrogram column computes it: the window is built once, before the columns.
void BM_FrameSpectrum(benchmark::State& state) {
  InitSpectralTables();
  const auto kind = static_cast<SpectrumKind>(state.range(0));
  const int rate = static_cast<int>(state.range(1));
  const auto signal = GlidingVowel(rate, 1.0);
  const SpectrumSettings settings =
      ResolveSpectrumSettings(*FindSpectrumSettings(CommandForKind(kind)), rate, 60.0);
  AnalysisWindow window{};
  BuildWindow(settings.frame_length, settings.window_p, window);
  SpectralContext context;
  context.sample_rate = rate;
  context.window = &window;
  context.amplitude_peak = 3000;
  std::array<double, kCepstrumLength> out{};
  const std::span<double, kSpectrumBins> bins(out.data(), kSpectrumBins);
  const int n = settings.frame_length;
  const int start = rate / 2;
  for (auto _ : state) {
    switch (kind) {
      case SpectrumKind::kFrame: FrameSpectrumDb(context, signal, bins, n, start, 1, 3000); break;
      case SpectrumKind::kLpc: benchmark::DoNotOptimize(LpcSpectrum(context, signal, bins, n, start, 1, 16)); break;
      case SpectrumKind::kCepstrum: CepstralSpectrum(context, signal, out, n, start, kCepstrumMode, 3000); break;
      case SpectrumKind::kHomomorphic: CepstralSpectrum(context, signal, out, n, start, kHomomorphicMode, 3000); break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameSpectrum)
    ->ArgNames({"kind", "rate"})
    ->ArgsProduct({{static_cast<int>(SpectrumKind::kFrame), static_cast<int>(SpectrumKind::kLpc),
                    static_cast<int>(SpectrumKind::kCepstrum), static_cast<int>(SpectrumKind::kHomomorphic)},
                   {11025, 16000}})
    ->Unit(benchmark::kMicrosecond);

void BM_FormantTrackFullScreen(benchmark::State& state) {
  InitSpectralTables();
  const int rate = static_cast<int>(state.range(0));
  const auto signal = GlidingVowel(rate, kScreenColumns / 100.0 + 0.1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormantTrack(signal, rate, 3000, 0, kScreenColumns));
  }
  state.SetItemsProcessed(state.iterations() * kScreenColumns);
}
BENCHMARK(BM_FormantTrackFullScreen)->ArgName("rate")->Arg(11025)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voxtrel
