// The work done for one recorded 2200-sample block, which must finish well within the 0.2 s (at 11,025 Hz;
// 0.1 s at 22,050 Hz) that the device takes to fill the other buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/recorder_blocks.h"
#include "audio/strip_chart.h"
#include "audio/wave_recorder.h"
#include "bench_wave_in.h"

namespace voxtrel {
namespace {

std::vector<int16_t> SpeechLikeBlock() {
  std::vector<int16_t> block(kRecordBlockSamples);
  for (int i = 0; i < kRecordBlockSamples; ++i) {
    block[i] = static_cast<int16_t>(3000 * std::sin(i * 0.07) + 800 * std::sin(i * 0.9) + 40);
  }
  return block;
}

using bench::BenchWaveIn;

void BM_ConditionBlock(benchmark::State& state) {
  const std::vector<int16_t> input = SpeechLikeBlock();
  std::vector<int16_t> block;
  for (auto _ : state) {
    block = input;
    benchmark::DoNotOptimize(ConditionRecordedBlock(block, 2.0f));
  }
  state.SetItemsProcessed(state.iterations() * kRecordBlockSamples);
}
BENCHMARK(BM_ConditionBlock);

// The whole per-block path of a running take: conditioning, ring, storing and the strip chart's columns.
void BM_RecorderOnInputBlock(benchmark::State& state) {
  const std::vector<int16_t> block = SpeechLikeBlock();
  BenchWaveIn device;
  WaveRecorder recorder(device);
  RecorderSettings settings;
  settings.manual_stop = true;
  settings.channels = static_cast<int>(state.range(0));
  size_t columns = 0;
  StripChart chart(11025, 1280);
  recorder.SetStoredHandler([&](std::span<const int16_t> stored) { columns += chart.Feed(stored).size(); });
  recorder.StartRecorder(settings);
  for (auto _ : state) {
    if (recorder.Recorded() + kRecordBlockSamples > SignalCapacity) {
      state.PauseTiming();
      recorder.StartRecorder(settings);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(recorder.OnInputBlock(block));
  }
  benchmark::DoNotOptimize(columns);
  state.SetItemsProcessed(state.iterations() * kRecordBlockSamples);
}
BENCHMARK(BM_RecorderOnInputBlock)->Arg(1)->Arg(2);

}  // namespace
}  // namespace voxtrel
