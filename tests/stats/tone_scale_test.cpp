/*
 * Checks the arithmetic that places pitch on the tone charts. FiveDegree maps a frequency
 * logarithmically between the speaker's lowest and highest value to 0 to 5, and the pixel and band
 * functions build on that result. SemitoneGrid supplies the lines of the other scale, and
 * InterpolateContour stretches a nine-point contour to a wanted number of points.
 */
#include "stats/tone_scale.h"

#include <gtest/gtest.h>

#include "stats/tone_chart.h"

namespace voxtrel::stats {
namespace {

TEST(ToneScaleTest, FiveDegreeOf250HzBetween100And400) {
  ASSERT_TRUE(FiveDegree(250, 100, 400));
  // 5 * log(250 / 100) / log(400 / 100) = 3.305.
  EXPECT_NEAR(*FiveDegree(250, 100, 400), 3.30, 0.005);
  EXPECT_EQ(FiveDegreePixels(250, 100, 400, 150.0), 99);  // segment display, 30 px per degree
  // 3.305 * 35 = 115.7, so the pixel value is cut, not rounded.
  EXPECT_EQ(FiveDegreePixels(250, 100, 400), 115);        // chart, 35 px per degree
  EXPECT_FALSE(FiveDegree(0, 100, 400));                  // unvoiced: no value
  EXPECT_FALSE(FiveDegreePixels(0, 100, 400));
  EXPECT_FALSE(FiveDegree(150, 100, 149));                // Hi/Lo < 1.5
  EXPECT_TRUE(FiveDegree(150, 100, 150));
  EXPECT_EQ(FiveDegreeBand(0.0), 1);
  // Bands are the whole part plus one, except that the top value 5.0 stays in band 5.
  EXPECT_EQ(FiveDegreeBand(4.99), 5);
  EXPECT_EQ(FiveDegreeBand(5.0), 5);
}

TEST(ToneScaleTest, SemitoneLabelsForLo128) {
  const std::vector<ToneGridLine> grid = SemitoneGrid(128);
  ASSERT_EQ(grid.size(), 8u);
  EXPECT_EQ(grid[0].label, 11);
  EXPECT_EQ(grid[1].label, 14);
  EXPECT_EQ(grid[2].label, 17);
  EXPECT_EQ(grid[0].y, 205);
  // Eight lines with seven gaps of 25 px span 175 px, the same height as five degrees of 35 px.
  EXPECT_EQ(grid[7].y, 30);
}

TEST(ToneScaleTest, InterpolationWritesExactlyTheAskedPointsThroughTheValues) {
  const Contour a = {100, 110, 120, 130, 140, 150, 160, 170, 180};
  // Includes the empty and single-point cases and counts that do not divide evenly among the eight
  // intervals.
  for (int n : {0, 1, 2, 5, 60, 61, 120, 121}) {
    const std::vector<int> v = InterpolateContour(a, n);
    ASSERT_EQ(v.size(), static_cast<size_t>(n));
    if (n >= 2) {
      EXPECT_EQ(v.front(), 100);
      EXPECT_EQ(v.back(), 180);
    }
  }
  // A straight line stays straight; a parabola passes its middle value.
  const std::vector<int> line = InterpolateContour(a, 121);
  EXPECT_EQ(line[60], 140);
  // 121 points make 120 steps, 15 to an interval, so index 15 is the second value and index 60 the
  // fifth.
  EXPECT_EQ(line[15], 110);
  const Contour dip = {200, 150, 200, 200, 200, 200, 200, 200, 200};
  const std::vector<int> d = InterpolateContour(dip, 121);
  EXPECT_EQ(d[15], 150);
  // Index 10 lies between the values 200 and 150, so the curve must already be on its way down.
  EXPECT_LT(d[10], 200);
  EXPECT_EQ(d[30], 200);
}

}  // namespace
}  // namespace voxtrel::stats
