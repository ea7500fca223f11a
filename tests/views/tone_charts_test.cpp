#include "views/tone_charts.h"

#include <gtest/gtest.h>

#include "../platform/gui_fixture.h"

namespace voxtrel {
namespace {

using namespace stats;

class ToneChartsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = QImage(kStatsWindowWidth, kStatsWindowHeight, QImage::Format_RGB32);
    image_.fill(Qt::gray);
    canvas_ = std::make_unique<Canvas>(&image_);
  }
  Rgb At(int x, int y) const { return canvas_->GetPixel(x, y); }
  // Pixels of colour c in [l, r) × [t, b).
  int Count(int l, int t, int r, int b, Rgb c) const {
    int n = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) n += At(x, y) == c;
    }
    return n;
  }
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
};

BinFile Patterns(const std::vector<std::pair<int16_t, bool>>& flat) {
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  for (size_t k = 0; k < flat.size(); ++k) {
    bin.patterns[k].fill(flat[k].first);
    bin.flags[k] = flat[k].second ? kShortSyllable : kLongSyllable;
    GroupRecord g;
    g.number = static_cast<int16_t>(k + 1);
    g.pattern = static_cast<uint8_t>(k + 1);
    bin.groups.push_back(g);
  }
  bin.pattern_count = static_cast<int16_t>(flat.size());
  return bin;
}

TEST_F(ToneChartsTest, LongPatternsOnlyHaveNoShortPanel) {
  const ToneChartResult r = ToneChartOf(Patterns({{102, false}, {392, false}}), false);
  ASSERT_TRUE(r.chart) << r.refusal;
  EXPECT_EQ(r.chart->lo, 99);
  EXPECT_EQ(r.chart->hi_long, 399);
  DrawToneChart(*canvas_, *r.chart);
  // Grid line of band 1 (y = 170) from 40 to 160, not beyond.
  EXPECT_EQ(At(100, 170), kBlack);
  EXPECT_EQ(At(190, 170), kWhite);
  // Pattern 2 (colour 215, 10, 150) at its height over the whole panel, x = 40 … 160.
  const int v = *FiveDegreePixels(392, 99, 399);
  const Rgb second{215, 10, 150};
  for (int x : {41, 100, 159}) EXPECT_EQ(At(x, 205 - v), second) << x;
  EXPECT_EQ(Count(162, 0, kStatsWindowWidth, kStatsWindowHeight, second), 0);  // the 2-pixel pen at x = 160
  EXPECT_GT(Count(40, 195, 160, 210, Rgb{255, 0, 100}), 100);  // pattern 1 near the base line
}

TEST_F(ToneChartsTest, OneShortPatternAddsThePanelAndLinesReach220) {
  const ToneChartResult r = ToneChartOf(Patterns({{102, false}, {392, false}, {300, true}}), false);
  ASSERT_TRUE(r.chart);
  EXPECT_TRUE(r.chart->short_panel);
  DrawToneChart(*canvas_, *r.chart);
  EXPECT_EQ(At(215, 170), kBlack);
  const Rgb third{175, 20, 200};
  EXPECT_GT(Count(160, 30, 222, 206, third), 60);
  EXPECT_EQ(Count(0, 0, 159, kStatsWindowHeight, third), 0);
}

TEST_F(ToneChartsTest, ChartRefusals) {
  EXPECT_EQ(ToneChartOf(Patterns({}), false).refusal, kNoPatternsMessage);
  EXPECT_EQ(ToneChartOf(Patterns({{200, false}, {250, false}}), false).refusal, kChartNarrowMessage);
  // The semitone coordinates have no such limit; their labels start from Lo.
  const ToneChartResult semitones = ToneChartOf(Patterns({{200, false}, {250, false}}), true);
  ASSERT_TRUE(semitones.chart);
  EXPECT_FALSE(semitones.chart->five_degree);
  EXPECT_EQ(semitones.chart->grid[0].label, 19);  // Lo 196: 39.86·log10(196/64) = 19.4
}

TEST_F(ToneChartsTest, GroupOfTwoPositionsIs60And90PointsWithA20PixelGap) {
  std::array<PositionMean, kMaxUnit> means{};
  means[0] = {200, {}};
  means[1] = {300, {}};
  means[0].f0.fill(128);
  means[1].f0.fill(128);
  DrawGroupPitch(*canvas_, means, 2);
  const Rgb red{200, 0, 0};
  const int y = 205 - 70;  // 128 Hz: one octave above 64 Hz
  EXPECT_EQ(At(41, y), red);
  EXPECT_EQ(At(98, y), red);
  EXPECT_EQ(Count(101, 100, 119, 180, red), 0);
  EXPECT_EQ(At(121, y), red);
  EXPECT_EQ(At(208, y), red);
  EXPECT_EQ(Count(211, 100, 600, 180, red), 0);
}

TEST_F(ToneChartsTest, GroupAverageContinuesFromPlotX) {
  GroupRecord g;
  g.number = 7;
  g.unit = 1;
  g.means[0].duration_ms = 200;
  g.means[0].f0.fill(250);
  GroupAverageInput in{&g, true, 100, 400, kChartLeft};
  const int x1 = DrawGroupAverage(*canvas_, in);
  EXPECT_EQ(x1, 100);
  const Rgb red{255, 0, 0};
  EXPECT_EQ(At(70, 205 - 115), red);  // 250 Hz between 100 and 400: 115 pixels
  in.x0 = x1;
  EXPECT_EQ(DrawGroupAverage(*canvas_, in), 160);
  EXPECT_EQ(At(70, 205 - 115), red);  // the first group stays
  EXPECT_EQ(At(130, 205 - 115), red);
}

TEST_F(ToneChartsTest, GroupAverageSetupRefusesANarrowRangeAndMissingGroups) {
  BinFile bin = Patterns({{150, false}});
  bin.lowest = 150;
  bin.highest = 200;
  EXPECT_EQ(GroupAverageOf(bin, 2).refusal, kNoSuchGroupMessage);
  EXPECT_EQ(GroupAverageOf(bin, 1).refusal, kGroupNarrowMessage);
  bin.coords = kSemitoneCoords;
  const GroupAverageSetup semitones = GroupAverageOf(bin, 1);
  ASSERT_TRUE(semitones.group);
  EXPECT_EQ(semitones.lo, 147);
  bin.coords = kFiveDegreeCoords;
  bin.highest = 400;
  const GroupAverageSetup five = GroupAverageOf(bin, 1);
  ASSERT_TRUE(five.group) << five.refusal;
  EXPECT_EQ(five.hi, 408);
  // A group whose means hold no pitch draws nothing rather than computing a height for 0 Hz.
  GroupRecord silent;
  silent.means[0].duration_ms = 200;
  int width = 0;
  EXPECT_TRUE(GroupAverageRuns(silent, true, five.lo, five.hi, 40, width).empty());
  EXPECT_EQ(width, 60);
}

TEST_F(ToneChartsTest, SegmentPlotScrollsBetweenItsPages) {
  std::vector<float> periods(1000, 44.1f);  // 250 Hz at 11,025 Hz
  for (size_t i = 0; i < periods.size(); i += 2) periods[i] = 110.25f;  // 100 Hz
  periods[5] = 27.5625f;                                                // 400 Hz
  SegmentPlot p = SegmentPlotOf(periods, 11025, kStatsWindowWidth);
  EXPECT_EQ(p.lo, 100);
  EXPECT_EQ(p.hi, 400);
  EXPECT_EQ(p.thumb_length, (640 - 60) * 600 / 999);
  DrawSegmentFiveDegree(*canvas_, p);
  EXPECT_GT(Count(20, 170 - 100, 620, 170 - 98, Rgb{255, 0, 0}), 50);  // 250 Hz at 99 pixels
  EXPECT_FALSE(ScrollSegmentPlot(p, 10, 180, kStatsWindowWidth));
  ASSERT_TRUE(ScrollSegmentPlot(p, 600, 180, kStatsWindowWidth));  // right of the thumb: last page
  EXPECT_EQ(p.thumb_position, 640 - p.thumb_length - 60);
  EXPECT_GT(p.offset, 0);
  EXPECT_FALSE(ScrollSegmentPlot(p, 600, 195, kStatsWindowWidth));
  ASSERT_TRUE(ScrollSegmentPlot(p, 40, 180, kStatsWindowWidth));  // left of it: back to the first
  EXPECT_EQ(p.offset, 0);
  // Too narrow a range: nothing is drawn.
  SegmentPlot flat = SegmentPlotOf(std::vector<float>(10, 44.1f), 11025, kStatsWindowWidth);
  DrawSegmentFiveDegree(*canvas_, flat);
  EXPECT_EQ(Count(0, 0, kStatsWindowWidth, kStatsWindowHeight, kWhite), kStatsWindowWidth * kStatsWindowHeight);
}

TEST_F(ToneChartsTest, DurationBarsStandOnTheirBaseLines) {
  LgsFile f;
  AddDurationGroup(f, "a", false, 2000);
  DurationReportResult r = DurationReport(f, nullptr);
  DrawDurationChart(*canvas_, r);
  const Rgb green{0, 128, 0};
  EXPECT_EQ(At(40, 150), green);  // outline, bar from y = 204 − 64 − 1 = 139 to the base 204
  EXPECT_EQ(At(50, 139), green);
  EXPECT_NE(At(50, 137), green);
  AddDurationGroup(f, "b", true, 1000);
  r = DurationReport(f, nullptr);
  DrawDurationChart(*canvas_, r);
  EXPECT_EQ(At(80, 180), green);  // the negative group hangs below the base 173 down to 204
  EXPECT_EQ(At(90, 203), green);
  EXPECT_NE(At(90, 165), green);
}

}  // namespace
}  // namespace voxtrel
