// One recorded block with its live pitch: the recorder's whole per-block path (conditioning, ring, storing,
// the strip chart's columns) and the fast method over the view that block belongs to, which the live trace
// analyses again after every block. The block lasts 0.2 s at 11,025 Hz (0.1 s at 22,050 Hz); the target for
// block plus pitch is 2 ms. The cost grows with what the view already holds, so the block is measured as the
// first after the start and as the last one that completes a full screen (12.4 s), the worst case.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/dsp/pitch_signals.h"
#include "audio/strip_chart.h"
#include "audio/wave_recorder.h"
#include "bench_wave_in.h"
#include "workspace/live_pitch.h"

namespace voxtrel {
namespace {

using bench::BenchWaveIn;

// Syllables of gliding F0 between short pauses, like a learner's take.
std::vector<int16_t> SpeechLike(int rate, size_t samples) {
  std::mt19937 gen(static_cast<unsigned>(rate));
  std::uniform_real_distribution<double> f0(110.0, 280.0);
  std::vector<int16_t> s;
  while (s.size() < samples) {
    testing::Append(s, testing::VoicedSignal(rate, 0.45, f0(gen), f0(gen), 5000.0));
    testing::Append(s, testing::WhiteNoise(static_cast<size_t>(0.25 * rate), 30.0, gen()));
  }
  s.resize(samples);
  return s;
}

// range(0): the rate; range(1): 1 = the block completes a full view, 0 = the first block after the take started.
void BM_BlockWithLivePitch(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const bool full_view = state.range(1) != 0;
  const std::vector<int16_t> speech = SpeechLike(rate, static_cast<size_t>(1240) * rate / 100 + 4 * kRecordBlockSamples);
  BenchWaveIn device;
  WaveRecorder recorder(device);
  RecorderSettings settings;
  settings.manual_stop = true;
  settings.sample_rate = rate;
  std::optional<LivePitch> live;
  std::optional<StripChart> chart;
  size_t columns = 0;
  recorder.SetStoredHandler([&](std::span<const int16_t> stored) {
    columns += chart->Feed(stored).size();
    live->Feed(stored);
  });
  // The take up to the measured block: the three blocks that started it (the first block after the start),
  // or all but the block that completes the screen.
  auto prepare = [&] {
    recorder.StartRecorder(settings);
    live.emplace(rate, 1260, 100);
    chart.emplace(rate, 1260);
    size_t at = 0;
    const int64_t before = full_view ? live->ScreenSamples() - kRecordBlockSamples : 1;
    while (live->Samples() < before) {
      recorder.OnInputBlock(std::span(speech).subspan(at, kRecordBlockSamples));
      at += kRecordBlockSamples;
    }
    return at;
  };
  size_t at = prepare();
  std::vector<int16_t> block(speech.begin() + static_cast<long>(at), speech.begin() + static_cast<long>(at) + kRecordBlockSamples);
  for (auto _ : state) {
    benchmark::DoNotOptimize(recorder.OnInputBlock(block));
    state.PauseTiming();
    at = prepare();
    block.assign(speech.begin() + static_cast<long>(at), speech.begin() + static_cast<long>(at) + kRecordBlockSamples);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(columns);
  state.counters["view_seconds"] = static_cast<double>(live->Samples()) / rate;
}
BENCHMARK(BM_BlockWithLivePitch)
    ->Args({11025, 0})->Args({11025, 1})->Args({16000, 1})->Args({22050, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace voxtrel
