// The 10-ms series of the segment chart and the frames of the analysis display.
#include "vowel/segment_series.h"

#include <gtest/gtest.h>

#include "../dsp/test_signals.h"

namespace voxtrel::vowel {
namespace {

TEST(SegmentSeries, OnePointPerTenMillisecondsColouredRedToBlue) {
  const int rate = 16000;
  const auto s = voxtrel::testing::Vowel(rate, rate, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  const auto series = SegmentSeries(s, 2000, 2000 + rate / 2, rate, 1500);
  ASSERT_EQ(series.size(), 50u);
  EXPECT_EQ(series[0].q, 0);
  // q is the frame index times 255 divided by the number of whole steps, in integers: 255·49/50 =
  // 249. The last of the 50 points is thus not quite pure blue.
  EXPECT_EQ(series[49].q, 255 * 49 / 50);
  for (size_t j = 0; j < series.size(); ++j) {
    // Offsets count from the start of the selection, not of the signal; 10 ms are 160 samples at
    // 16000 Hz.
    EXPECT_EQ(series[j].offset, static_cast<int32_t>(j) * 160);
    EXPECT_TRUE(series[j].accepted) << j;
    EXPECT_NEAR(series[j].formants.f1(), 700, 35) << j;
    EXPECT_NEAR(series[j].formants.f2(), 1220, 61) << j;
  }
  EXPECT_EQ(series[10].position.x, SegmentChartPosition(series[10].formants.f1(), series[10].formants.f2()).x);
}

// A step is 110.25 samples at 11025 Hz, so these lengths hold no whole step. They still give one
// frame, and the zero step count must not become the divisor of q.
TEST(SegmentSeries, SelectionsShorterThanOneStepGiveOneRedPoint) {
  const int rate = 11025;
  const auto s = voxtrel::testing::Vowel(rate, rate, 90.0, {{500, 60}, {1500, 90}}, 14000);
  for (int32_t length : {1, 50, 109}) {
    const auto series = SegmentSeries(s, 3000, 3000 + length, rate, 1500);
    ASSERT_EQ(series.size(), 1u) << length;
    EXPECT_EQ(series[0].q, 0);
  }
  // An empty or reversed selection gives no points at all.
  EXPECT_TRUE(SegmentSeries(s, 3000, 3000, rate, 1500).empty());
  EXPECT_TRUE(SegmentSeries(s, 3000, 2000, rate, 1500).empty());
  // 1.5 steps: two frames, the second at q = 255·1/1.
  const auto two = SegmentSeries(s, 3000, 3000 + 165, rate, 1500);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].q, 255);
}

TEST(SegmentSeries, ViewFramesEveryTenMilliseconds) {
  const int rate = 11025;
  const auto s = voxtrel::testing::Vowel(rate, rate, 90.0, {{600, 60}, {1700, 90}, {2600, 120}}, 14000);
  const ViewFrames frames = AnalyseViewFrames(s, 0, rate / 2, rate, 1500);
  // trunc(5512 / 110.25) = 49 frames.
  ASSERT_EQ(frames.spectra.size(), 49u);
  // The two lists run in parallel, one entry per frame.
  ASSERT_EQ(frames.formants.size(), 49u);
  EXPECT_NEAR(frames.formants[20][0], 600, 40);
  // These frames hold frequencies side by side, so F2 is at index 1, where the frames of a
  // FormantRecord hold B1.
  EXPECT_NEAR(frames.formants[20][1], 1700, 85);
  EXPECT_TRUE(AnalyseViewFrames(s, 0, 0, rate, 1500).spectra.empty());
}

}  // namespace
}  // namespace voxtrel::vowel
