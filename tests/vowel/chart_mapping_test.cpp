// Where vowels land on the charts, the mean vowels, and the position a click marks.
#include "vowel/chart_mapping.h"

#include <cmath>

#include <gtest/gtest.h>

#include "vowel/mean_vowels.h"

namespace voxtrel::vowel {
namespace {

TEST(ChartMapping, HertzChartPlacesF1F2AndTheF3MarkOnlyAboveF2) {
  const ChartPosition p = HertzPosition(300, 2300, 3000);
  EXPECT_EQ(p.x, 79);
  EXPECT_EQ(p.y, 245);
  ASSERT_TRUE(p.has_f3_mark);
  EXPECT_EQ(p.x3, 480);
  EXPECT_FALSE(HertzPosition(300, 2300, 2300).has_f3_mark);
  EXPECT_FALSE(HertzPosition(300, 2300, 0).has_f3_mark);
  // The F1 difference is truncated before the integer division by 4; 200 Hz lies at 170 outside the chart.
  EXPECT_EQ(HertzPosition(150, 1000, 0).y, 220 - 12);
  EXPECT_EQ(HertzPosition(203.9, 1000, 0, kOverlayZeroY).y, 170);
  EXPECT_EQ(HertzPosition(300, 1000, 0).x, 200);
  // A frequency of 0 gives a far-off pixel, not an undefined conversion.
  EXPECT_EQ(HertzPosition(300, 0, 0).x, 32767);
}

TEST(ChartMapping, BarkScaleAndRelativeBarkChart) {
  EXPECT_NEAR(Bark(650), 6.17, 0.005);
  EXPECT_EQ(Bark(0), 0.0);
  EXPECT_EQ(BarkPosition(700, 700, 200).x, 330);
  // F1 one Bark below the reference pitch: B1 − B0 = −1 lands on the top axis.
  const double f1 = 650 * std::sinh((Bark(200) - 1.0) / 7.0);
  EXPECT_EQ(BarkPosition(f1 + 1e-6, 1500, 200).y, 200);
  EXPECT_EQ(BarkPosition(f1 + 1e-6, 1500, 200).has_f3_mark, false);
}

TEST(ChartMapping, SegmentChartPointsSitOnItsOwnAxes) {
  // Its axes: F1 200 Hz per 50 pixels from y = 0, F2 = 500 Hz at x = 330, 1000 Hz at 230.
  EXPECT_EQ(SegmentChartPosition(400, 500).x, 330);
  EXPECT_EQ(SegmentChartPosition(400, 1000).x, 230);
  EXPECT_EQ(SegmentChartPosition(400, 500).y, 100);
  EXPECT_EQ(SegmentChartPosition(1400, 500).y, 350);
}

TEST(ChartMapping, ClickedSampleStaysInsideShortSignals) {
  // (x − 20)·rate/scale + ViewStart, limited to 0 … SampleCount − 600.
  EXPECT_EQ(ClickedSample(120, 1000, 16000, 100, 100000), 17000);
  EXPECT_EQ(ClickedSample(10, 0, 16000, 100, 100000), 0);
  EXPECT_EQ(ClickedSample(1200, 0, 16000, 100, 100000), 100000 - 600);
  // Shorter than 600 samples: the limit would invert; the frame starts at 0.
  EXPECT_EQ(ClickedSample(300, 0, 16000, 100, 500), 0);
  EXPECT_EQ(ClickedSample(300, 0, 16000, 100, 0), 0);
}

TEST(MeanVowels, TablesLandWhereThePublishedPositionsSay) {
  const auto male = MeanVowelMarks(MeanVowelGroup::kMandarinMale, Coordinates::kHertz, 0, true);
  ASSERT_EQ(male.size(), 9u);
  EXPECT_EQ(male[0].label, "i");
  EXPECT_EQ(male[0].x, 76);
  EXPECT_EQ(male[0].y, 240);
  EXPECT_EQ(male[5].label, "ɤ");
  EXPECT_EQ(male[7].label, "ɿ");
  EXPECT_EQ(male[8].label, "ʅ");
  // Over another view 200 Hz lies at y = 170.
  EXPECT_EQ(MeanVowelMarks(MeanVowelGroup::kMandarinMale, Coordinates::kHertz, 0, false)[0].y, 190);

  const auto child = MeanVowelMarks(MeanVowelGroup::kEnglishChild, Coordinates::kHertz, 0, true);
  ASSERT_EQ(child.size(), 10u);
  EXPECT_EQ(child[4].label, "ɑ");
  EXPECT_EQ(child[4].y, 427);
  const char* english[] = {"i", "ɪ", "ɛ", "æ", "ɑ", "ɔ", "ʊ", "u", "ʌ", "ɚ"};
  for (size_t i = 0; i < child.size(); ++i) EXPECT_EQ(child[i].label, english[i]);
}

TEST(MeanVowels, OnABarkChartTheyUseTheBarkMapping) {
  const auto marks = MeanVowelMarks(MeanVowelGroup::kMandarinFemale, Coordinates::kRelativeBark, 220, true);
  ASSERT_EQ(marks.size(), 9u);
  const ChartPosition i = BarkPosition(311, 3396, 220);
  EXPECT_EQ(marks[0].x, i.x);
  EXPECT_EQ(marks[0].y, i.y);
  EXPECT_NE(marks[0].x, HertzPosition(311, 3396, 0).x);
}

}  // namespace
}  // namespace voxtrel::vowel
