// The label editor's measurements: the LPC spectrogram band of a full signal store (what opening the
// editor computes, one 25-ms LPC frame per column) and of a zoomed view, and reading a full .lbl file
// (80 markers, 80 labels) from its bytes and from disk. label_window_bench_qt.cpp draws the window.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_signals.h"
#include "dsp/spectral_tables.h"
#include "labels/label_file.h"
#include "labels/label_spectrogram.h"
#include "labels/label_view.h"
#include "sound/sound_limits.h"

namespace voxtrel {
namespace {

constexpr int kWidth = 1040;

std::vector<int16_t> FullStore(int rate) {
  std::vector<int16_t> store;
  const auto vowel = bench::GlidingVowel(rate, 1.0, 14000, true);
  while (store.size() < static_cast<size_t>(SignalCapacity)) store.insert(store.end(), vowel.begin(), vowel.end());
  store.resize(SignalCapacity);
  return store;
}

void BM_LabelSpectrogramFullStore(benchmark::State& state) {
  InitSpectralTables();
  const int rate = static_cast<int>(state.range(0));
  const int zoom = static_cast<int>(state.range(1));
  const auto store = FullStore(rate);
  labels::LabelView view = labels::OpenLabelView(kWidth, SignalCapacity);
  view.zoom = static_cast<int16_t>(zoom);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        labels::ComputeLabelSpectrogram(store, rate, 14000, view.SamplesPerPixel(), view.first_sample, kWidth));
  }
}
// The columns run on several cores: wall time is what the user waits.
BENCHMARK(BM_LabelSpectrogramFullStore)->Args({11025, 1})->Args({22050, 1})->Args({22050, 64})->UseRealTime()
    ->Unit(benchmark::kMillisecond);

labels::LabelSet FullSet() {
  labels::LabelSet set;
  for (labels::Tier& t : set.tiers) {
    for (int i = 0; i < labels::kTierSlots; ++i) {
      t.markers.push_back(1000 * (i + 1));
      t.labels.push_back({1000 * i, 1000 * (i + 1), "\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4\xB0\xA5\xB0\xA6"});
    }
  }
  return set;
}

void BM_LabelFileRead(benchmark::State& state) {
  const auto bytes = labels::WriteLabelFile(FullSet());
  for (auto _ : state) benchmark::DoNotOptimize(labels::ReadLabelFile(bytes));
}
BENCHMARK(BM_LabelFileRead)->Unit(benchmark::kMicrosecond);

void BM_LabelFileLoadFromDisk(benchmark::State& state) {
  char dir[] = "/tmp/voxtrel-label-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string wav = std::string(dir) + "/take.wav";
  labels::SaveLabels(*labels::LabelFileFor(wav), FullSet());
  for (auto _ : state) benchmark::DoNotOptimize(labels::LoadLabelsFor(wav));
  std::remove(labels::LabelFileFor(wav)->c_str());
  std::remove(dir);
}
BENCHMARK(BM_LabelFileLoadFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
