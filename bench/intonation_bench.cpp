// The intonation analysis: a 9.5 s utterance of 24 syllables at 11,025 Hz, from the view's fast pitch to
// the segment ranges and the plot offsets (and the same without the pitch, which the window has already);
// averaging five records and writing their report text.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../tests/dsp/pitch_signals.h"
#include "intonation/intonation_report.h"
#include "intonation/pitch_range.h"
#include "intonation/segments.h"
#include "intonation/sentence_analysis.h"
#include "workspace/view_pitch.h"

namespace voxtrel {
namespace {

constexpr int kRate = 11025;
constexpr double kUtteranceSeconds = 9.5;

// The fixed seed gives the benchmarks here the same utterance. Syllables are added while more than
// 0.6 s remain; the longest syllable and gap take 0.3 + 0.12 = 0.42 s, so the final resize pads
// with silence and cuts nothing off.
std::vector<int16_t> Utterance() {
  std::mt19937 gen(19);
  std::uniform_real_distribution<double> f0(110.0, 240.0), length(0.18, 0.3), gap(0.06, 0.12);
  std::vector<int16_t> s = testing::Silence(kRate / 4);
  const size_t total = static_cast<size_t>(kUtteranceSeconds * kRate);
  while (s.size() + static_cast<size_t>(0.6 * kRate) < total) {
    testing::Append(s, testing::VoicedSignal(kRate, length(gen), f0(gen), f0(gen)));
    testing::Append(s, testing::Silence(static_cast<size_t>(gap(gen) * kRate)));
  }
  s.resize(total, 0);
  return s;
}

// Syllables, contours, a boundary after every fourth syllable, ranges with 10 % margins, plot offsets.
IntonationRecord AnalyseTrack(std::span<const float> track, int frames) {
  // The steps build on each other in the record r: syllables come first, then contours, then the
  // boundaries placed at syllable bounds, and the ranges once the segments are settled.
  SentencePitch pitch = SentencePitchOf(track, 0, frames, kRate);
  IntonationRecord r;
  SplitSyllables(pitch, r);
  BuildContours(pitch, r);
  // With 24 syllables k takes 4, 8, 12, 16 and 20. The strict comparison keeps a boundary from
  // being asked for at the end of the last syllable.
  for (int k = 4; k < r.SyllableCount(); k += 4)
    InsertSegmentBoundary(pitch, r, r.syllable_bounds[static_cast<size_t>(k)]);
  UpdateSegmentSyllables(r);
  RangeAnswers answers;
  answers.high_margin = answers.low_margin = 10;
  for (int g = 0; g < r.segment_count; ++g) {
    const RangeOutcome o = DetermineSegmentRange(r, g, answers, TrainingRange{});
    // A segment may yield no range, in which case nothing is stored for it and the loop goes on.
    if (o.range) StoreSegmentRange(r, g, *o.range);
  }
  UpdateContourOffsets(r);
  return r;
}

// Treats the whole signal as a single view; the request's other fields keep their defaults.
ViewPitchRequest ViewOf(const std::vector<int16_t>& s) {
  ViewPitchRequest view;
  view.signal = s;
  view.sample_rate = kRate;
  view.view_length = static_cast<int32_t>(s.size());
  return view;
}

void BM_IntonationOfUtterance(benchmark::State& state) {
  const std::vector<int16_t> s = Utterance();
  const int frames = SentenceFrameCount(0, static_cast<int32_t>(s.size()), kRate);
  PitchExtractor extractor;
  int syllables = 0;
  for (auto _ : state) {
    // The pitch is extracted anew on each pass and so is timed, while the extractor is set up once
    // and reused.
    const ViewPitchResult track = ExtractViewPitch(ViewOf(s), extractor);
    const IntonationRecord r = AnalyseTrack(track.pitch_track, frames);
    syllables = r.SyllableCount();
    benchmark::DoNotOptimize(r);
  }
  state.counters["syllables"] = syllables;
}
BENCHMARK(BM_IntonationOfUtterance)->Unit(benchmark::kMillisecond);

void BM_IntonationOfTrack(benchmark::State& state) {
  const std::vector<int16_t> s = Utterance();
  const int frames = SentenceFrameCount(0, static_cast<int32_t>(s.size()), kRate);
  PitchExtractor extractor;
  // Extracted once ahead of the loop, so the difference from BM_IntonationOfUtterance is the cost
  // of the pitch.
  const ViewPitchResult track = ExtractViewPitch(ViewOf(s), extractor);
  for (auto _ : state) benchmark::DoNotOptimize(AnalyseTrack(track.pitch_track, frames));
}
BENCHMARK(BM_IntonationOfTrack)->Unit(benchmark::kMicrosecond);

void BM_AverageFiveRecords(benchmark::State& state) {
  const std::vector<int16_t> s = Utterance();
  PitchExtractor extractor;
  const ViewPitchResult track = ExtractViewPitch(ViewOf(s), extractor);
  const IntonationRecord one = AnalyseTrack(track.pitch_track, SentenceFrameCount(0, static_cast<int32_t>(s.size()), kRate));
  std::vector<IntonationRecord> five(5, one);
  // Makes the records differ by scaling record k by 1 + 0.02k: 200 Hz stays 200 in the first and
  // becomes 216 in the fifth. Values of zero or below are left alone.
  for (size_t k = 0; k < five.size(); ++k)
    for (auto& c : five[k].contour13)
      for (float& hz : c)
        if (hz > 0.0f) hz *= 1.0f + 0.02f * static_cast<float>(k);
  const bool with_report = state.range(0) != 0;
  for (auto _ : state) {
    const IntonationRecord avg = AverageRecords(five);
    benchmark::DoNotOptimize(avg);
    // The average is computed in both variants, so the gap between their times is the cost of the
    // report text.
    if (with_report) benchmark::DoNotOptimize(IntonationReportText(five, &avg));
  }
}
BENCHMARK(BM_AverageFiveRecords)->Arg(0)->Arg(1)->ArgName("with_report")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
