// The pitch of a full store: 142.6 s at 11,025 Hz and 98.3 s at 16,000 Hz, paged view by view as the main
// window and `voxtrel-cli pitch` compute it, by the fast method and by the frequency-domain method, on one
// thread and on one thread per processor (as the batch command runs).
//
// The signal is speech-like: utterances of 0.6 ... 1.8 s with gliding F0 (90 ... 260 Hz) through two
// formants, separated by pauses with a little noise. Set VOXTREL_BENCH_WAV_DIR to also write the two
// signals as pitch_11025.wav and pitch_16000.wav, for the comparison with Praat (bench/praat/pitch_ac.praat).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../tests/dsp/pitch_signals.h"
#include "workspace/view_freq_pitch.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"
#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "sound/sound_file_writer.h"

namespace voxtrel {
namespace {

std::vector<int16_t> MakeStore(int rate) {
  std::mt19937 gen(static_cast<unsigned>(rate));
  std::uniform_real_distribution<double> f0(90.0, 260.0), length(0.6, 1.8), pause(0.15, 0.5);
  std::vector<int16_t> s;
  s.reserve(SignalCapacity);
  while (s.size() < static_cast<size_t>(SignalCapacity)) {
    testing::Append(s, testing::VoicedSignal(rate, length(gen), f0(gen), f0(gen), 6000.0 + 6000.0 * pause(gen)));
    testing::Append(s, testing::WhiteNoise(static_cast<size_t>(pause(gen) * rate), 60.0, gen()));
  }
  s.resize(SignalCapacity);
  std::fill_n(s.begin(), ClearedLeadSamples, int16_t{0});
  return s;
}

const std::vector<int16_t>& Store(int rate) {
  static std::map<int, std::vector<int16_t>> stores;
  auto it = stores.find(rate);
  if (it == stores.end()) {
    it = stores.emplace(rate, MakeStore(rate)).first;
    if (const char* dir = std::getenv("VOXTREL_BENCH_WAV_DIR")) {
      WriteWavFile(std::string(dir) + "/pitch_" + std::to_string(rate) + ".wav", rate, it->second);
    }
  }
  return it->second;
}

// range(0): the rate; range(1): threads (0 = one per processor).
void BM_FastPitchFullStore(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const unsigned threads = static_cast<unsigned>(state.range(1));
  const std::vector<int16_t>& s = Store(rate);
  std::vector<float> curve(PitchCurveSize), backup(PitchCurveSize);
  PitchExtractor extractor;
  int views = 0;
  for (auto _ : state) {
    std::fill(curve.begin(), curve.end(), PitchNotComputed);
    views = PagedViewPitch(s, rate, curve, backup, extractor, 1260, 100, threads);
    benchmark::DoNotOptimize(curve.data());
  }
  state.counters["views"] = views;
  state.counters["seconds"] = static_cast<double>(s.size()) / rate;
}
BENCHMARK(BM_FastPitchFullStore)->Args({11025, 1})->Args({16000, 1})->Args({11025, 0})->Args({16000, 0})->Unit(benchmark::kMillisecond);

void BM_FreqPitchFullStore(benchmark::State& state) {
  InitSpectralTables();
  const int rate = static_cast<int>(state.range(0));
  const unsigned threads = static_cast<unsigned>(state.range(1));
  const std::vector<int16_t>& s = Store(rate);
  std::vector<float> curve(PitchCurveSize), backup(PitchCurveSize);
  PitchExtractor extractor;
  for (auto _ : state) {
    std::fill(curve.begin(), curve.end(), PitchNotComputed);
    PagedFrequencyPitch(s, rate, curve, backup, extractor, 1260, 100, threads);
    benchmark::DoNotOptimize(curve.data());
  }
}
BENCHMARK(BM_FreqPitchFullStore)->Args({11025, 1})->Args({16000, 1})->Args({11025, 0})->Args({16000, 0})->Unit(benchmark::kMillisecond);

// One screen (12.4 s), the work of one view change in the main window.
void BM_FastPitchOneScreen(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const std::vector<int16_t>& s = Store(rate);
  const size_t view = static_cast<size_t>(1240) * rate / 100;
  PitchExtractor extractor;
  for (auto _ : state) {
    benchmark::DoNotOptimize(extractor.ExtractPitch(std::span(s).first(view), rate, kPitchModeFull));
  }
}
BENCHMARK(BM_FastPitchOneScreen)->Arg(11025)->Arg(16000)->Arg(22050)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voxtrel
