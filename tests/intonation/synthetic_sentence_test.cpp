// A made-up sentence through the fast pitch of the view, as the intonation window gets it: voiced stretches
// of known F0 contours between silent gaps, at 11025 Hz.
#include <gtest/gtest.h>

#include <algorithm>

#include "../dsp/pitch_signals.h"
#include "dsp/semitones.h"
#include "intonation/pitch_range.h"
#include "intonation/segments.h"
#include "intonation/sentence_analysis.h"
#include "workspace/view_pitch.h"
#include "sentence_fixture.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = kSentenceRate;

struct Syllable {
  double seconds, f0_start, f0_end;
};

// Kept away from octave ambiguities and tone-3 valleys, which the fast method is still being improved on.
const Syllable kSyllables[] = {
    {0.30, 220, 200}, {0.25, 150, 150}, {0.30, 240, 140}, {0.28, 120, 160}, {0.32, 170, 130},
};
constexpr double kLeadSeconds = 0.5, kGapSeconds = 0.12, kTailSeconds = 0.5;

struct Sentence {
  std::vector<int16_t> samples;
  std::vector<int> last_voiced_frame;  // true end frame of each syllable
  std::vector<double> onset_seconds;   // where each syllable's voice starts
  // The made-up F0 in the middle of frame i, 0 outside the syllables.
  double F0At(int frame) const {
    const double t = (frame + 0.5) / 100.0;
    for (size_t k = 0; k < onset_seconds.size(); ++k) {
      const double u = (t - onset_seconds[k]) / kSyllables[k].seconds;
      if (u >= 0.0 && u < 1.0) return kSyllables[k].f0_start + (kSyllables[k].f0_end - kSyllables[k].f0_start) * u;
    }
    return 0.0;
  }
};

Sentence MakeSentence() {
  Sentence s;
  s.samples = Silence(static_cast<size_t>(kLeadSeconds * kRate));
  for (size_t k = 0; k < std::size(kSyllables); ++k) {
    if (k > 0) Append(s.samples, Silence(static_cast<size_t>(kGapSeconds * kRate)));
    s.onset_seconds.push_back(static_cast<double>(s.samples.size()) / kRate);
    Append(s.samples, VoicedSignal(kRate, kSyllables[k].seconds, kSyllables[k].f0_start, kSyllables[k].f0_end));
    s.last_voiced_frame.push_back(static_cast<int>(s.samples.size() * 100 / kRate) - 1);
  }
  Append(s.samples, Silence(static_cast<size_t>(kTailSeconds * kRate)));
  return s;
}

struct WindowAnalysis {
  SentencePitch pitch;
  IntonationRecord record;
  SyllableSplit status;
};

WindowAnalysis AnalyseSelection(const std::vector<int16_t>& samples) {
  ViewPitchRequest view;
  view.signal = samples;
  view.sample_rate = kRate;
  view.view_start = 0;
  view.view_length = static_cast<int32_t>(samples.size());
  PitchExtractor extractor;
  const ViewPitchResult track = ExtractViewPitch(view, extractor);
  const int32_t sel_start = 0, sel_end = static_cast<int32_t>(samples.size());
  EXPECT_EQ(CheckSentenceSelection(sel_start, sel_end, kRate), SelectionCheck::kOk);
  WindowAnalysis a;
  a.pitch = SentencePitchOf(track.pitch_track, SentenceFirstFrame(sel_start, view.view_start, kRate),
                            SentenceFrameCount(sel_start, sel_end, kRate), kRate);
  a.status = SplitSyllables(a.pitch, a.record).status;
  BuildContours(a.pitch, a.record);
  return a;
}

TEST(IntonationSentence, SplitsIntoTheSyllablesItWasMadeOf) {
  const Sentence s = MakeSentence();
  const WindowAnalysis a = AnalyseSelection(s.samples);
  ASSERT_EQ(a.status, SyllableSplit::kOk);
  ASSERT_EQ(a.record.SyllableCount(), static_cast<int>(std::size(kSyllables)));
  for (size_t k = 0; k < std::size(kSyllables); ++k) {
    EXPECT_NEAR(a.record.syllable_bounds[k + 1], s.last_voiced_frame[k], 3) << "syllable " << k + 1;
    const int first_voiced = s.last_voiced_frame[k] - static_cast<int>(kSyllables[k].seconds * 100) + 1;
    EXPECT_NEAR(a.record.voicing_onsets[k], first_voiced, 4) << "syllable " << k + 1;
    // The middle of each contour follows the syllable's glide.
    const double mid = (kSyllables[k].f0_start + kSyllables[k].f0_end) / 2;
    const float middle = a.record.voiced_contour9[k][4];
    EXPECT_NEAR(HzToSemitone(middle), HzToSemitone(mid), 0.5) << "syllable " << k + 1;
  }
}

TEST(IntonationSentence, SegmentRangesAreTheContoursExtremes) {
  const Sentence s = MakeSentence();
  WindowAnalysis a = AnalyseSelection(s.samples);
  ASSERT_EQ(a.record.SyllableCount(), 5);
  // Segments {1, 2}, {3, 4}, {5}, set by clicks just right of the ends of syllables 2 and 4.
  for (const int k : {2, 4}) {
    ASSERT_EQ(SetBoundaryByClick(a.pitch, a.record, ColumnOf(a.record.syllable_bounds[static_cast<size_t>(k)])),
              BoundaryEdit::kInserted);
  }
  ASSERT_EQ(a.record.segment_count, 3);
  UpdateSegmentSyllables(a.record);
  EXPECT_EQ(a.record.SegmentSyllableCount(0), 2);
  EXPECT_EQ(a.record.SegmentSyllableCount(1), 2);
  EXPECT_EQ(a.record.SegmentSyllableCount(2), 1);

  // The range of each segment spans the made-up contours over the frames the analysis found voiced.
  for (int g = 0; g < 3; ++g) {
    double top = 0.0, bottom = 1e9;
    for (int i = a.record.segment_bounds[static_cast<size_t>(g)] + 1; i <= a.record.segment_bounds[static_cast<size_t>(g) + 1]; ++i) {
      const double truth = s.F0At(i);
      if (a.pitch.f0[static_cast<size_t>(i)] > kVoicedHz && truth > 0.0) {
        top = std::max(top, truth);
        bottom = std::min(bottom, truth);
      }
    }
    const RangeOutcome o = DetermineSegmentRange(a.record, g, RangeAnswers{}, TrainingRange{});
    ASSERT_TRUE(o.range) << g;
    EXPECT_NEAR(o.range->high_st, HzToSemitone(top), 0.5) << "segment " << g + 1;
    EXPECT_NEAR(o.range->low_st, HzToSemitone(bottom), 0.5) << "segment " << g + 1;
  }
}

}  // namespace
}  // namespace voxtrel::testing
