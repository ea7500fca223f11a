#include "intonation/sentence_analysis.h"

#include <gtest/gtest.h>

#include "sentence_fixture.h"

namespace voxtrel::testing {
namespace {

TEST(IntonationSelection, LengthLimits) {
  struct Case {
    double seconds;
    SelectionCheck expected;
  } cases[] = {
      {0.0, SelectionCheck::kNothingSelected},  {1.99, SelectionCheck::kTooShortOrLong},
      {2.00, SelectionCheck::kOk},              {9.50, SelectionCheck::kOk},
      {9.51, SelectionCheck::kTooShortOrLong},
  };
  for (const Case& c : cases) {
    for (const int32_t rate : {11025, 16000, 22050}) {
      const int32_t start = rate;  // the selection need not begin at the signal start
      const int32_t end = start + static_cast<int32_t>(c.seconds * rate + 0.5);
      EXPECT_EQ(CheckSentenceSelection(start, end, rate), c.expected) << c.seconds << " s at " << rate;
    }
  }
  EXPECT_EQ(CheckSentenceSelection(5000, 4000, 11025), SelectionCheck::kNothingSelected);
}

TEST(IntonationSyllables, SplitAtTheEndsOfVoicedStretches) {
  // Three syllables: voiced 10 ... 39, 52 ... 81, 95 ... 139; the sentence ends at frame 140.
  const std::vector<float> track = TrackOf({{10, 30, 200, 180}, {12, 30, 150, 150}, {13, 45, 220, 110}}, 25);
  Analysed a = Analyse(track);
  EXPECT_EQ(a.pitch.start, 9);
  EXPECT_EQ(a.pitch.end, 140);
  ASSERT_EQ(a.record.bound_count, 4);
  EXPECT_EQ(a.record.syllable_bounds[0], 9);
  EXPECT_EQ(a.record.syllable_bounds[1], 39);
  EXPECT_EQ(a.record.syllable_bounds[2], 81);
  EXPECT_EQ(a.record.syllable_bounds[3], 139);
  EXPECT_EQ(a.record.voicing_onsets[0], 10);
  EXPECT_EQ(a.record.voicing_onsets[1], 52);
  EXPECT_EQ(a.record.voicing_onsets[2], 95);
  // One segment over the whole sentence, with the sentence's extremes.
  EXPECT_EQ(a.record.segment_count, 1);
  EXPECT_EQ(a.record.segment_bounds[0], 9);
  EXPECT_EQ(a.record.segment_bounds[1], 140);
  EXPECT_NEAR(a.record.max_f0[0], 220.0, 0.5);
  EXPECT_NEAR(a.record.min_f0[0], 110.0, 0.5);
  EXPECT_NEAR(a.pitch.highest, 220.0, 0.5);
  EXPECT_NEAR(a.pitch.lowest, 110.0, 0.5);
}

TEST(IntonationSyllables, TrailingVoiceAndOpenStartAreNotSyllables) {
  // Voiced from frame 0 (no onset inside the selection) and voiced up to the last frame (no end): only the
  // two whole stretches between count, and nothing after the sentence end is read.
  std::vector<float> track = TrackOf({{0, 20, 150, 150}, {10, 30, 160, 160}, {10, 30, 170, 170}, {2, 20, 180, 180}}, 0);
  Analysed a = Analyse(track);
  ASSERT_EQ(a.record.bound_count, 3);
  EXPECT_EQ(a.record.syllable_bounds[0], 29);
  EXPECT_EQ(a.record.syllable_bounds[1], 59);
  EXPECT_EQ(a.record.syllable_bounds[2], 99);
  EXPECT_EQ(a.pitch.end, 100);
  EXPECT_EQ(a.record.voicing_onsets[2], 0) << "no onset recorded past the last syllable";
}

TEST(IntonationSyllables, RefusedWithoutAWholeStretchOrBeyond29) {
  IntonationRecord untouched;
  untouched.reserved_short = 7;
  IntonationRecord r = untouched;
  EXPECT_EQ(SplitSyllables(PitchOfTrack(std::vector<float>(300, 0.0f)), r).status, SyllableSplit::kNoVoicedStretch);
  EXPECT_EQ(SplitSyllables(PitchOfTrack(TrackOf({{0, 100, 150, 150}}, 0)), r).status, SyllableSplit::kNoVoicedStretch);
  EXPECT_EQ(r, untouched);

  std::vector<Stretch> many(29, Stretch{6, 10, 150, 160});
  EXPECT_EQ(SplitSyllables(PitchOfTrack(TrackOf(many, 5)), r).status, SyllableSplit::kOk);
  EXPECT_EQ(r.SyllableCount(), 29);
  many.push_back(Stretch{6, 10, 150, 160});
  r = untouched;
  const SyllableSplitResult refused = SplitSyllables(PitchOfTrack(TrackOf(many, 5)), r);
  EXPECT_EQ(refused.status, SyllableSplit::kTooManySyllables);
  EXPECT_EQ(refused.voiced_stretches, 30);
  EXPECT_EQ(r, untouched);
}

TEST(IntonationSyllables, VoicelessLeadIsAskedAgainWhenTooLong) {
  struct Case {
    unsigned ms;
    int start;
    std::optional<int> frames;
  } cases[] = {
      {0, 0, 0}, {200, 20, 20}, {209, 25, 20}, {210, 40, std::nullopt}, {200, 19, std::nullopt}, {150, 15, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(VoicelessLeadFrames(c.ms, c.start), c.frames) << c.ms << " ms, start " << c.start;

  Analysed a = Analyse(TrackOf({{30, 30, 150, 150}, {10, 30, 160, 160}}, 10));
  ASSERT_EQ(a.pitch.start, 29);
  ApplyVoicelessLead(*VoicelessLeadFrames(120, a.pitch.start), a.pitch, a.record);
  EXPECT_EQ(a.pitch.start, 17);
  EXPECT_EQ(a.record.syllable_bounds[0], 17);
  EXPECT_EQ(a.record.segment_bounds[0], 17);
  BuildContours(a.pitch, a.record);
  // The first syllable now runs 17 ... 59: its first points are voiceless.
  EXPECT_EQ(a.record.contour13[0][0], 0.0f);
  EXPECT_EQ(a.record.contour13[0][3], 0.0f);  // frame 17 + 3·42/12 = 27
  EXPECT_GT(a.record.contour13[0][4], 140.0f);
}

TEST(IntonationContours, ThirteenAndNinePointsPerSyllable) {
  // Syllable 1 runs 40 ... 76 (37 frames: a voiceless lead of 12 from 40 to 51, voiced 52 ... 76, F0
  // falling 200 → 104 Hz, 4 Hz per frame).
  const std::vector<float> track = TrackOf({{10, 30, 150, 150}, {12, 25, 200, 104}}, 20);
  Analysed a = Analyse(track);
  ASSERT_EQ(a.record.SyllableCount(), 2);
  const auto& c = a.record.contour13[1];
  // Points at 40 + ⌊j·36/12⌋ = 40, 43, ..., 76: frames 40 ... 49 voiceless; point 4 (frame 52) is voiced.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(c[static_cast<size_t>(j)], 0.0f) << j;
  for (int j = 4; j < 13; ++j) {
    const int frame = 40 + j * 36 / 12;
    EXPECT_NEAR(c[static_cast<size_t>(j)], 200.0 - 4.0 * (frame - 52), 0.6) << j;
  }
  // The first voiced point takes the voicing onset's own F0, even where the point falls later.
  const Analysed b = Analyse(TrackOf({{10, 30, 150, 150}, {14, 25, 200, 104}}, 20));
  const int onset = b.record.voicing_onsets[1];
  EXPECT_EQ(onset, 54);
  // Points at 40 + ⌊38j/12⌋: point 5 (frame 55) is the first voiced one and reads the onset at 54.
  EXPECT_NEAR(b.record.contour13[1][5], 200.0, 0.5);
  // Nine points over the voiced part 52 ... 76: 52 + ⌊j·24/8⌋.
  for (int j = 0; j < 9; ++j) EXPECT_NEAR(a.record.voiced_contour9[1][static_cast<size_t>(j)], 200.0 - 4.0 * (3 * j), 0.6) << j;
}

}  // namespace
}  // namespace voxtrel::testing
