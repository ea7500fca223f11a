// Measuring vowel points: synthetic vowels of known formants, the corrections and the acceptance window.
#include "vowel/point_measurement.h"

#include <cmath>

#include <gtest/gtest.h>

#include "../dsp/test_signals.h"

namespace voxtrel::vowel {
namespace {

constexpr int kPeak = 14000;

// The cases cover three sampling rates, with close and with widely spaced formants. The tolerance
// is relative: 300 Hz may be off by 15 Hz, 3000 Hz by 150 Hz.
TEST(PointMeasurement, SyntheticVowelsLandWithinFivePerCentOfTheirFormants) {
  const struct {
    int rate;
    double f1, f2, f3;
  } cases[] = {
      {16000, 300, 2300, 3000},  // i
      {16000, 700, 1220, 2600},  // a
      {11025, 530, 1840, 2480},  // ɛ
      {10000, 660, 1720, 2410},  // æ
      {11025, 730, 1090, 2440},  // ɑ
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.f1 << "/" << c.f2 << "/" << c.f3);
    const auto s = voxtrel::testing::Vowel(c.rate / 2, c.rate, c.rate / 100.0,
                                           {{c.f1, 60}, {c.f2, 90}, {c.f3, 120}}, kPeak);
    // The point lies 0.2 s into half a second of signal, so the ends of the signal stay out of the
    // measurement.
    const VowelFormants f = MeasurePoint(s, c.rate / 5, c.rate, 1500);
    EXPECT_NEAR(f.f1(), c.f1, 0.05 * c.f1);
    EXPECT_NEAR(f.f2(), c.f2, 0.05 * c.f2);
    EXPECT_NEAR(f.f3(), c.f3, 0.05 * c.f3);
    EXPECT_TRUE(Accepted(f));
  }
}

TEST(PointMeasurement, AClickMeasuresAsTheFilteredViewWould) {
  // Filtering only the frame's surroundings at the moment of the click gives what filtering the whole view
  // gives at that place.
  const int rate = 16000;
  const auto s = voxtrel::testing::Vowel(rate, rate, 130.0, {{500, 60}, {1500, 90}, {2500, 120}}, kPeak);
  // The view covers samples 1000 to 12999, and the three places below lie well inside it, where
  // the filtered surroundings are the same on both routes.
  const int32_t view_start = 1000, view_length = 12000;
  const std::vector<int16_t> view = LowPassedStretch(s, view_start, view_length, rate);
  for (int64_t p : {2000, 5555, 9000}) {
    const VowelFormants a = MeasurePoint(s, p, rate, 1500);
    // MeasurePoint takes a position in the whole signal and filters by itself; MeasureFiltered
    // takes an index into the stretch already filtered. Sample 2000 is therefore index 1000 of the
    // view.
    const VowelFormants b = MeasureFiltered(view, p - view_start, rate, 1500);
    // EXPECT_DOUBLE_EQ allows just a few units in the last place, so a filter that started from
    // another state near the frame would show here.
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(a.frequency[k], b.frequency[k]) << p << " F" << k + 1;
  }
}

TEST(PointMeasurement, SilenceGivesNoPoint) {
  const std::vector<int16_t> silence(4000, 0);
  EXPECT_FALSE(Accepted(MeasurePoint(silence, 100, 11025, 0)));
  // Ten samples last less than a millisecond at 11025 Hz. The measurement must still return, with
  // a result that is refused.
  const std::vector<int16_t> tiny(10, 100);
  EXPECT_FALSE(Accepted(MeasurePoint(tiny, 0, 11025, 100)));
}

VowelFormants Formants(std::array<double, 4> f, std::array<double, 4> b) {
  VowelFormants v;
  v.frequency = f;
  v.bandwidth = b;
  return v;
}

// A correction moves the formants above the changed one up or down a place. Splitting F1 = 500
// gives 450 and 700, and the old F2, 1100, becomes F3.
TEST(PointMeasurement, Corrections) {
  const VowelFormants f = Formants({500, 1100, 2500, 3500}, {80, 120, 150, 200});
  const VowelFormants split = Corrected(f, Correction::kSplitF1);
  EXPECT_DOUBLE_EQ(split.f1(), 450);
  EXPECT_DOUBLE_EQ(split.f2(), 700);
  EXPECT_DOUBLE_EQ(split.f3(), 1100);

  // The merged frequency is a mean in which the narrower formant weighs more, each frequency being
  // multiplied by the other's bandwidth: (400·300 + 800·100) / (100 + 300) = 500. Weighting by its
  // own bandwidth would give 700. F3 and F4 then move down to F2 and F3.
  const VowelFormants merged = Corrected(Formants({400, 800, 2500, 3500}, {100, 300, 150, 200}), Correction::kMergeF1F2);
  EXPECT_DOUBLE_EQ(merged.f1(), 500);
  EXPECT_DOUBLE_EQ(merged.f2(), 2500);
  EXPECT_DOUBLE_EQ(merged.f3(), 3500);

  // Deleting F1 moves the other three down, so the old F4 serves as F3.
  const VowelFormants deleted = Corrected(f, Correction::kDeleteF1);
  EXPECT_DOUBLE_EQ(deleted.f1(), 1100);
  EXPECT_DOUBLE_EQ(deleted.f2(), 2500);
  EXPECT_DOUBLE_EQ(deleted.f3(), 3500);

  // Neither formant found: both bandwidths 0, and the merge stays finite.
  const VowelFormants none = Corrected(Formants({0, 0, 0, 1000}, {0, 0, 0, 0}), Correction::kMergeF1F2);
  // With both bandwidths 0 the weighted mean would be 0/0; a NaN must not get into the point.
  EXPECT_TRUE(std::isfinite(none.f1()));
  EXPECT_FALSE(Accepted(none));
}

// Both limits are inclusive: F1 from 150 to 1600 and F2 from 400 to 4000. The values are compared
// untruncated, as 1600.1 is already refused.
TEST(PointMeasurement, AcceptanceWindow) {
  const struct {
    double f1, f2;
    bool accepted;
  } cases[] = {{150, 400, true},  {1600, 4000, true}, {149.9, 1000, false}, {1600.1, 2000, false},
               {300, 399.9, false}, {300, 4000.1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    // F3 is 0 in every case, which shows that it has no say in the acceptance.
    EXPECT_EQ(Accepted(Formants({c.f1, c.f2, 0, 0}, {})), c.accepted) << c.f1 << "/" << c.f2;
  }
}

}  // namespace
}  // namespace voxtrel::vowel
