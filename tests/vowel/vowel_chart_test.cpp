// The point chart: adding, refusing, undoing and entering points by hand.
#include "vowel/vowel_chart.h"

#include <gtest/gtest.h>

#include "vowel/vowel_messages.h"

namespace voxtrel::vowel {
namespace {

// F4 is placed 1000 Hz above F3 merely to fill the array; the bandwidths keep their defaults.
VowelFormants Vowel(double f1, double f2, double f3) {
  VowelFormants v;
  v.frequency = {f1, f2, f3, f3 + 1000};
  return v;
}

TEST(VowelChart, HoldsAtMost199Points) {
  VowelChart chart;
  for (int i = 0; i < kMaxChartPoints; ++i) ASSERT_EQ(AddMeasuredPoint(chart, Vowel(300, 2300, 3000)), AddResult::kAdded);
  EXPECT_TRUE(ChartFull(chart));
  // The same vowel was accepted 199 times, so the refusal can come from nothing but the count. The
  // limit holds for measured and hand-entered points alike.
  EXPECT_EQ(AddMeasuredPoint(chart, Vowel(300, 2300, 3000)), AddResult::kFull);
  EXPECT_EQ(AddManualPoint(chart, 300, 2300), AddResult::kFull);
  EXPECT_EQ(chart.points.size(), 199u);
  EXPECT_STREQ(message::kChartFull, "点数已满，不能再加入!");
}

TEST(VowelChart, StoresPositionShapeAndFormants) {
  VowelChart chart;
  chart.current_shape = MarkerShape::kTriangle;
  // F1 = 120 lies under the lower limit of 150. A refused vowel must leave the chart without a
  // point.
  EXPECT_EQ(AddMeasuredPoint(chart, Vowel(120, 2300, 3000)), AddResult::kRejected);
  EXPECT_TRUE(chart.points.empty());
  ASSERT_EQ(AddMeasuredPoint(chart, Vowel(300, 2300, 3000)), AddResult::kAdded);
  const ChartPoint& p = chart.points.back();
  EXPECT_EQ(p.x, 79);
  // The hertz chart starts at y = 220 for 200 Hz and goes down a pixel per 4 Hz: 220 + (300 −
  // 200)/4 = 245.
  EXPECT_EQ(p.y, 245);
  EXPECT_EQ(p.x3, 480);
  EXPECT_TRUE(p.HasF3Mark());
  EXPECT_EQ(p.shape, MarkerShape::kTriangle);
  // The chart keeps the newest position beside the list of points.
  EXPECT_EQ(chart.last_x, 79);
  EXPECT_EQ(chart.last_x3, 480);

  // Later points in Bark leave the hertz point where it was.
  chart.coordinates = Coordinates::kRelativeBark;
  // The reference pitch must be set before the point is added, since the Bark position is worked
  // out from it at that moment and then stored.
  chart.reference_f0 = 200;
  ASSERT_EQ(AddMeasuredPoint(chart, Vowel(700, 700, 2500)), AddResult::kAdded);
  EXPECT_EQ(chart.points[0].x, 79);
  // With F1 equal to F2 their Bark difference is 0, which is x = 330.
  EXPECT_EQ(chart.points[1].x, 330);
  // The Bark chart has no F3 mark, even though F3 = 2500 lies above F2 = 700 here.
  EXPECT_FALSE(chart.points[1].HasF3Mark());
  // Adding a point moves the former last position into prev_x, here across a change of
  // coordinates.
  EXPECT_EQ(chart.prev_x, 79);
}

TEST(VowelChart, UndoNeverGoesBelowNoPointsAndGraysTheItems) {
  VowelChart chart;
  // Undoing on an empty chart reports false and changes nothing, so the count can't run below
  // zero.
  EXPECT_FALSE(RemoveLastPoint(chart));
  EXPECT_TRUE(chart.points.empty());
  ASSERT_EQ(AddManualPoint(chart, 300, 2300), AddResult::kAdded);
  EXPECT_TRUE(PointItemsEnabled(chart));
  EXPECT_TRUE(RemoveLastPoint(chart));
  EXPECT_FALSE(PointItemsEnabled(chart));
  // "No" (re-measure) whose measurement is rejected: still no point, the items stay gray.
  EXPECT_EQ(AddMeasuredPoint(chart, Vowel(0, 0, 0)), AddResult::kRejected);
  EXPECT_FALSE(PointItemsEnabled(chart));
  EXPECT_FALSE(RemoveLastPoint(chart));
}

// The window for typed values is narrower than the one for measured ones: F1 from 150 to 1500, F2
// from 420 to 4000, limits included. F2 must also lie strictly above F1, so 1000/1000 is refused
// although each value is in range.
TEST(VowelChart, PointsEnteredByHand) {
  const struct {
    uint32_t f1, f2;
    AddResult result;
  } cases[] = {{150, 420, AddResult::kAdded},    {1500, 4000, AddResult::kAdded}, {149, 1000, AddResult::kBadValues},
               {1501, 4000, AddResult::kBadValues}, {300, 419, AddResult::kBadValues}, {300, 4001, AddResult::kBadValues},
               {1000, 1000, AddResult::kBadValues}, {1200, 800, AddResult::kBadValues}};
  for (const auto& c : cases) {
    VowelChart chart;
    EXPECT_EQ(AddManualPoint(chart, c.f1, c.f2), c.result) << c.f1 << "/" << c.f2;
  }
  VowelChart chart;
  ASSERT_EQ(AddManualPoint(chart, 300, 2300), AddResult::kAdded);
  // Just F1 and F2 are typed in; F3 is stored as 0, which means no mark.
  EXPECT_EQ(chart.points[0].f3, 0.0f);
  EXPECT_FALSE(chart.points[0].HasF3Mark());
}

// Blanks around the number are allowed, but the rest must be digits alone. A minus sign is refused
// instead of wrapping round to a large value, and 99999999999 is refused because it exceeds
// 4294967295, the 32-bit maximum.
TEST(VowelChart, EditFieldsReadAsUnsignedIntegers) {
  EXPECT_EQ(ReadUnsignedField("300"), 300u);
  EXPECT_EQ(ReadUnsignedField(" 2300 "), 2300u);
  EXPECT_EQ(ReadUnsignedField(""), std::nullopt);
  EXPECT_EQ(ReadUnsignedField("-5"), std::nullopt);
  EXPECT_EQ(ReadUnsignedField("3a"), std::nullopt);
  EXPECT_EQ(ReadUnsignedField("99999999999"), std::nullopt);
}

}  // namespace
}  // namespace voxtrel::vowel
