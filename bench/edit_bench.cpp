// Editing a full signal store: cut, paste and undo of one second at the front (every sample behind it
// moves), rate conversion of a full 44,100 Hz store (about 35.7 s) to 16,000 and 11,025 Hz, and the stretch
// filter on 8 s at 16,000 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_signals.h"
#include "sound/rate_conversion.h"
#include "sound/stretch_filter.h"
#include "workspace/editing.h"
#include "workspace/workspace.h"

namespace {

using voxtrel::SignalCapacity;

constexpr int32_t kRate = 44100;

// The voice is built on the first call and kept for later ones. The modulo repeats its 88,200
// samples until count are written, so count must fit the workspace's buffer. UpdateViewLength gets
// only the workspace, so count, rate and view start are set before it.
void FillStore(voxtrel::Workspace& ws, int32_t count) {
  static const std::vector<int16_t> voice = voxtrel::bench::GlidingVowel(kRate, 2.0, 20000, true);
  for (int32_t i = 0; i < count; ++i) ws.SignalBuffer[i] = voice[size_t(i) % voice.size()];
  ws.SampleCount = count;
  ws.SampleRate = kRate;
  ws.ViewStart = 0;
  voxtrel::UpdateViewLength(ws);
}

void BM_CutAndUndoFullStore(benchmark::State& state) {
  voxtrel::ResetWorkspace();
  voxtrel::Workspace& ws = voxtrel::TheWorkspace();
  FillStore(ws, SignalCapacity);
  for (auto _ : state) {
    // Both marks are set again on each pass, so the cut covers samples 0 to 44,100 whatever the
    // previous cut and undo left in them.
    ws.LeftMark = 0;
    ws.RightMark = kRate;
    // The undo runs only if the cut reports a change. It puts the second back, so the next pass
    // cuts from a full store again.
    if (!voxtrel::CutRange(ws).changed || !voxtrel::UndoEdit(ws).changed) state.SkipWithError("no edit");
    benchmark::DoNotOptimize(ws.SignalBuffer.data());
  }
}

// The store is full, so every paste pushes a second out behind it, which the undo brings back.
void BM_PasteAndUndoFullStore(benchmark::State& state) {
  voxtrel::ResetWorkspace();
  voxtrel::Workspace& ws = voxtrel::TheWorkspace();
  FillStore(ws, SignalCapacity);
  // The clip is the second between samples 44,100 and 88,200, copied once ahead of the loop so
  // that only pastes and undos are timed.
  ws.LeftMark = kRate;
  ws.RightMark = 2 * kRate;
  voxtrel::CopyRange(ws);
  for (auto _ : state) {
    ws.SelStart = 0;
    if (!voxtrel::PasteClip(ws).changed || !voxtrel::UndoEdit(ws).changed) state.SkipWithError("no edit");
    benchmark::DoNotOptimize(ws.SignalBuffer.data());
  }
}

void ConvertFullStore(benchmark::State& state, int32_t target) {
  const std::vector<int16_t> voice = voxtrel::bench::GlidingVowel(kRate, 2.0, 20000, true);
  std::vector<int16_t> store(SignalCapacity);
  for (size_t i = 0; i < store.size(); ++i) store[i] = voice[i % voice.size()];
  for (auto _ : state) {
    std::vector<int16_t> out = voxtrel::ConvertSampleRate(store, kRate, target);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the samples read, not those written, so the throughput of both target rates has the
  // same base.
  state.SetItemsProcessed(state.iterations() * int64_t{SignalCapacity});
}
void BM_ConvertFullStoreTo16000(benchmark::State& state) { ConvertFullStore(state, 16000); }
void BM_ConvertFullStoreTo11025(benchmark::State& state) { ConvertFullStore(state, 11025); }

void BM_FilterEightSecondsAt16000(benchmark::State& state) {
  constexpr int32_t kFilterRate = 16000;
  const std::vector<int16_t> voice = voxtrel::bench::GlidingVowel(kFilterRate, 2.0, 20000, true);
  // Ten seconds are stored but only samples 16,000 to 144,000 are filtered, which leaves one
  // second of signal on either side.
  std::vector<int16_t> store(10 * kFilterRate);
  for (size_t i = 0; i < store.size(); ++i) store[i] = voice[i % voice.size()];
  const std::vector<int16_t> original = store;
  for (auto _ : state) {
    state.PauseTiming();
    // The filter works in place, so without this copy each pass would filter the output of the one
    // before. The copy is kept out of the timing.
    store = original;
    state.ResumeTiming();
    voxtrel::FilterStretch(store, int32_t(store.size()), kFilterRate, 9 * kFilterRate, 300, false, kFilterRate);
    benchmark::DoNotOptimize(store.data());
  }
  state.SetItemsProcessed(state.iterations() * 8 * kFilterRate);
}

BENCHMARK(BM_CutAndUndoFullStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteAndUndoFullStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFullStoreTo16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFullStoreTo11025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterEightSecondsAt16000)->Unit(benchmark::kMillisecond);

}  // namespace
