// One frame of each short-time spectrum (kind 0 frame spectrum, 1 LPC, 2 cepstrum, 3 homomorphic, each
// with its menu command's frame length and window), and a formant track over a full screen (1240 columns of
// 10 ms), on a synthetic vowel whose formants glide. bench/praat/formant_track.praat times Praat's
// To Formant (burg) over the same length.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <span>
#include <cstdint>
#include <vector>

#include "dsp/fft.h"
#include "dsp/cepstrum.h"
#include "dsp/frame_analyses.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/spectrum_settings.h"
#include "dsp/window_shapes.h"

namespace voxtrel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kScreenColumns = 1240;

// A pulse train at 120 Hz through two resonators gliding between 300 … 900 Hz and 900 … 2400 Hz.
std::vector<int16_t> GlidingVowel(int rate, double seconds) {
  const int count = static_cast<int>(rate * seconds);
  std::vector<double> x(count, 0.0);
  for (double t = 0; t < count; t += rate / 120.0) x[static_cast<int>(t)] = 1.0;
  const double glide[2][2] = {{300, 900}, {900, 2400}};
  for (const auto& g : glide) {
    double y1 = 0, y2 = 0;
    for (int i = 0; i < count; ++i) {
      const double phase = 0.5 - 0.5 * std::cos(2 * kPi * i / (rate * 2.0));
      const double hz = g[0] + (g[1] - g[0]) * phase;
      const double r = std::exp(-kPi * 90.0 / rate);
      const double y = x[i] + 2 * r * std::cos(2 * kPi * hz / rate) * y1 - r * r * y2;
      y2 = y1;
      y1 = y;
      x[i] = y;
    }
  }
  double m = 1e-9;
  for (double v : x) m = std::max(m, std::abs(v));
  std::vector<int16_t> s(count);
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(std::lround(x[i] * 14000 / m));
  return s;
}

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
