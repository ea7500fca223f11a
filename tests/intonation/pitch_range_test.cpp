/*
 * Checks how a segment's pitch range is worked out from its highest and lowest F0 and the user's
 * answers. The extremes are turned into semitones, each end is then either widened by a percentage
 * margin or placed at a training width from the opposite extreme, and the result is given in both
 * units. Bad answers yield no range but a message and a caption.
 */
#include "intonation/pitch_range.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/semitones.h"
#include "intonation/intonation_messages.h"

namespace voxtrel {
namespace {

// The scale is 12·log2(Hz / 64), and zero doubles as "no pitch". Below 10 Hz the result is zero,
// while 10 Hz gives about −32. Semitones at or below zero turn back into 0 Hz, so a round trip
// needs a pitch above 64 Hz.
TEST(Semitones, AboveSixtyFourHertz) {
  EXPECT_NEAR(HzToSemitone(128.0), 12.0, 1e-12);
  EXPECT_NEAR(HzToSemitone(200.0), 19.7263, 1e-4);
  EXPECT_EQ(HzToSemitone(9.99), 0.0);  // no pitch
  EXPECT_NEAR(HzToSemitone(10.0), 12.0 * std::log2(10.0 / 64.0), 1e-12);
  EXPECT_NEAR(SemitoneToHz(24.0), 256.0, 1e-9);
  EXPECT_EQ(SemitoneToHz(0.0), 0.0);
  EXPECT_EQ(SemitoneToHz(-3.0), 0.0);
  EXPECT_NEAR(SemitoneToHz(HzToSemitone(173.0)), 173.0, 1e-9);
}

// The arguments set segment 0 only; segment 1 has a narrower span, so reading the wrong segment
// would give other numbers.
IntonationRecord OneSegment(float max_f0, float min_f0) {
  IntonationRecord r;
  r.segment_count = 2;
  r.max_f0[0] = max_f0;
  r.min_f0[0] = min_f0;
  r.max_f0[1] = 150.0f;
  r.min_f0[1] = 100.0f;
  return r;
}

TEST(IntonationRange, MarginsOfTheSegmentsOwnSpan) {
  // 100 ... 200 Hz: R = 12 st; 10 % margins: 19.73 + 1.2 and 7.73 − 1.2.
  const IntonationRecord r = OneSegment(200.0f, 100.0f);
  // With margins on both ends the order of asking must not change the result.
  for (const int order : {kHighFirst, kLowFirst}) {
    RangeAnswers a;
    a.order = order;
    a.high_margin = 10;
    a.low_margin = 10;
    const RangeOutcome o = DetermineSegmentRange(r, 0, a, TrainingRange{});
    ASSERT_TRUE(o.range) << o.message;
    EXPECT_NEAR(o.range->high_st, 20.93, 0.005);
    EXPECT_NEAR(o.range->low_st, 6.53, 0.005);
    EXPECT_NEAR(o.range->high_hz, SemitoneToHz(o.range->high_st), 1e-9);
    EXPECT_NEAR(o.range->low_hz, SemitoneToHz(o.range->low_st), 1e-9);
  }
  EXPECT_NEAR(SegmentSpanSemitones(r, 0), 12.0, 1e-4);
  // Default answers mean margins of zero, so the range is exactly the segment's own extremes.
  RangeAnswers zero;
  const RangeOutcome o = DetermineSegmentRange(r, 0, zero, TrainingRange{});
  ASSERT_TRUE(o.range);
  EXPECT_NEAR(o.range->high_hz, 200.0, 1e-3);
  EXPECT_NEAR(o.range->low_hz, 100.0, 1e-3);
  EXPECT_EQ(SegmentRangeMessage(0, *o.range), "本段为第1段，调域高值=200.00Hz(19.73)，低值==100.00Hz(7.73)");
}

TEST(IntonationRange, FromTheTrainingRange) {
  const IntonationRecord r = OneSegment(200.0f, 100.0f);  // Smax 19.73, Smin 7.73
  const TrainingRange training{15.0f, 10.0f, 8.0f};
  RangeAnswers a;
  a.low_source = kFromTraining;
  struct Case {
    // The low is 19.73 − T, but at most Smin: width 15 gives 4.73, while widths 10 and 8 would
    // give 9.73 and 11.73 and are brought down to 7.73.
    int choice;
    double low;
  } lows[] = {{kTrainingLargest, 4.73}, {kTrainingMean, 7.73}, {kTrainingSmallest, 7.73}};
  for (const Case& c : lows) {
    a.training_choice = c.choice;
    const RangeOutcome o = DetermineSegmentRange(r, 0, a, training);
    ASSERT_TRUE(o.range);
    EXPECT_NEAR(o.range->low_st, c.low, 0.005) << c.choice;  // Smax − T, not above Smin
    EXPECT_NEAR(o.range->high_st, 19.73, 0.005);
  }
  // 5 − 20 = −15 lies under the floor and is raised to kLowestLowSemitone.
  EXPECT_NEAR(LowFromTraining(5.0, 3.0, 20.0), kLowestLowSemitone, 1e-12);

  RangeAnswers b;
  b.order = kLowFirst;
  b.high_source = kFromTraining;
  b.training_choice = kTrainingLargest;
  const RangeOutcome o = DetermineSegmentRange(r, 0, b, training);
  ASSERT_TRUE(o.range);
  EXPECT_NEAR(o.range->high_st, 22.73, 0.005);  // Smin + 15
  b.training_choice = kTrainingSmallest;
  // 7.73 + 8 = 15.73 would leave the segment's own peak outside the range, so the high stays at
  // 19.73.
  EXPECT_NEAR(DetermineSegmentRange(r, 0, b, training).range->high_st, 19.73, 0.005);  // not below Smax
}

TEST(IntonationRange, RefusalsNameTheFirstBadAnswer) {
  using namespace intonation_text;
  const IntonationRecord r = OneSegment(200.0f, 100.0f);
  const TrainingRange loaded{15.0f, 10.0f, 8.0f};
  struct Case {
    RangeAnswers answers;
    TrainingRange training;
    std::string message, caption;
  } cases[] = {
      {{3, 10, 1, 10, 1, 1}, loaded, kOnlyOneOrTwo, kErrorCaption},
      {{1, 51, 1, 10, 1, 1}, loaded, kOutOfBounds, kErrorCaption},
      {{1, 10, 1, -1, 1, 1}, loaded, kOutOfBounds, kErrorCaption},
      {{1, 10, 2, 10, 1, 1}, TrainingRange{}, kNoTrainingRange, ""},
      {{1, 10, 2, 10, 1, 4}, loaded, kBadEntry, kErrorCaption},
      {{2, 60, 1, 10, 1, 1}, loaded, kOutOfBounds, kErrorCaption},
      {{2, 10, 1, 10, 2, 0}, loaded, kBadEntry, kErrorCaption},
  };
  // Each row spoils one thing: the order, a margin of 51, 60 or −1, an empty training range, or a
  // training choice of 4 or 0. The missing training range is the one refusal with an empty
  // caption.
  for (const Case& c : cases) {
    const RangeOutcome o = DetermineSegmentRange(r, 0, c.answers, c.training);
    EXPECT_FALSE(o.range) << c.message;
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.caption, c.caption);
  }
  // A segment without voice gets no range (and no message).
  IntonationRecord silent = r;
  // The values of a segment in which no pitch was found; there is no span to take a margin of.
  silent.max_f0[0] = 0.0f;
  silent.min_f0[0] = kNoLowestF0Hz;
  EXPECT_FALSE(DetermineSegmentRange(silent, 0, RangeAnswers{}, loaded).range);
}

}  // namespace
}  // namespace voxtrel
