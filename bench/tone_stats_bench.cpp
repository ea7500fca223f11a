// The tone statistics: building a full group of 76 items from a .pit file, the report of a group file with
// 30 groups, and the geometry of a tone-pattern chart with 15 patterns (the drawing itself strokes these
// points; it needs Qt and is not measured here).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "stats/tone_chart.h"
#include "stats/tone_stats.h"

namespace voxtrel::stats {
namespace {

constexpr int32_t kRate = 16000;

PickedItem Syllable(int length, int seed) {
  PickedItem item;
  item.syllables.push_back({0, {}});
  for (int i = 0; i < length; ++i) {
    item.syllables[0].periods.push_back(static_cast<int16_t>(80 + (seed * 7 + i) % 60));
  }
  return item;
}

PitFile FullRun() {
  PitFile pit;
  for (int i = 0; i < kGroupSlots; ++i) AddItem(pit, Syllable(20 + i % 30, i));
  return pit;
}

void BM_BuildGroupOf76Items(benchmark::State& state) {
  const PitFile pit = FullRun();
  const std::vector<uint8_t> bytes = EncodePit(pit);
  for (auto _ : state) {
    // As ending a run does: read the .pit file, build the group into a new group file, encode it.
    const std::optional<PitFile> read = ReadPit(bytes);
    BinFile bin = NewBinFile(kFiveDegreeCoords);
    const GroupBuildResult r = BuildGroup(bin, *read, {true, 0, true, false}, kRate);
    std::vector<uint8_t> out = EncodeBin(bin);
    benchmark::DoNotOptimize(r.built);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kGroupSlots);
}
BENCHMARK(BM_BuildGroupOf76Items)->Unit(benchmark::kMicrosecond);

void BM_ReportOf30Groups(benchmark::State& state) {
  const PitFile pit = FullRun();
  BinFile bin = NewBinFile(kSemitoneCoords);
  for (int g = 0; g < 30; ++g) BuildGroup(bin, pit, {true, 0, g < kMaxPatterns, false}, kRate);
  const std::vector<uint8_t> bytes = EncodeBin(bin);
  size_t length = 0;
  for (auto _ : state) {
    const BinRead read = ReadBin(bytes);
    const ReportResult r = ToneReport(*read.file);
    length = r.text.size();
    benchmark::DoNotOptimize(r.text.data());
  }
  state.counters["report_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_ReportOf30Groups)->Unit(benchmark::kMicrosecond);

void BM_ChartOf15Patterns(benchmark::State& state) {
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  for (int k = 0; k < kMaxPatterns; ++k) {
    for (int j = 0; j < kContourPoints; ++j) {
      bin.patterns[static_cast<size_t>(k)][static_cast<size_t>(j)] = static_cast<int16_t>(100 + 10 * k + 12 * j * (k % 3 - 1) + 40);
    }
    bin.flags[static_cast<size_t>(k)] = k % 4 == 3 ? kShortSyllable : kLongSyllable;
    GroupRecord g;
    g.number = static_cast<int16_t>(k + 1);
    g.pattern = static_cast<uint8_t>(k + 1);
    bin.groups.push_back(g);
  }
  bin.pattern_count = kMaxPatterns;
  for (auto _ : state) {
    const ToneChartResult r = ToneChartOf(bin, false);
    benchmark::DoNotOptimize(r.chart->curves.data());
  }
}
BENCHMARK(BM_ChartOf15Patterns)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel::stats
