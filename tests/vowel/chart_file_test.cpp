// Vowel-chart files: both layouts, loading, saving points of the other coordinates, bad and cut files.
#include "vowel/chart_file.h"

#include <gtest/gtest.h>

#include "text/byte_io.h"

namespace voxtrel::vowel {
namespace {

// Builds a chart of three measured points in the given coordinates. The coordinates and reference
// F0 are set before the points are added, because each point gets its place on the chart when it
// is added.
VowelChart ThreePoints(Coordinates c) {
  VowelChart chart;
  chart.coordinates = c;
  chart.reference_f0 = 200;
  const double f[3][3] = {{300, 2300, 3000}, {700, 1220, 2600}, {400, 800, 2400}};
  for (const auto& v : f) {
    VowelFormants m;
    m.frequency = {v[0], v[1], v[2], v[2] + 1000};
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
    EXPECT_EQ(AddMeasuredPoint(chart, m), AddResult::kAdded);
  }
  // A shape other than the circle, so that the round trip can show it is not stored.
  chart.points[1].shape = MarkerShape::kDiamond;
  return chart;
}

TEST(ChartFile, BothLayoutsRoundTrip) {
  const VowelChart bark = ThreePoints(Coordinates::kRelativeBark);
  const std::string b = EncodeChartFile(bark, Coordinates::kRelativeBark);
  // Three 16-bit header values (-1, the reference F0, the count) and 12 bytes per point: 6 + 3 ×
  // 12 = 42.
  EXPECT_EQ(b.size(), 42u);
  const VowelChart hertz = ThreePoints(Coordinates::kHertz);
  const std::string h = EncodeChartFile(hertz, Coordinates::kHertz);
  // A 16-bit count and 18 bytes per point, the additional bytes holding the F3 data: 2 + 3 × 18 =
  // 56.
  EXPECT_EQ(h.size(), 56u);

  const auto rb = DecodeChartFile(b);
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->coordinates, Coordinates::kRelativeBark);
  EXPECT_EQ(rb->reference_f0, 200);
  const auto rh = DecodeChartFile(h);
  ASSERT_TRUE(rh);
  EXPECT_EQ(rh->coordinates, Coordinates::kHertz);
  ASSERT_EQ(rh->points.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rb->points[i].x, bark.points[i].x);
    EXPECT_EQ(rb->points[i].y, bark.points[i].y);
    EXPECT_EQ(rb->points[i].shape, MarkerShape::kCircle);  // the files keep no shape
    EXPECT_EQ(rb->points[i].f1, bark.points[i].f1);
    EXPECT_EQ(rh->points[i].x3, hertz.points[i].x3);
    EXPECT_EQ(rh->points[i].f3, hertz.points[i].f3);
  }
  EXPECT_EQ(rh->points[0].x, 79);
  EXPECT_EQ(rh->points[0].x3, 480);
}

TEST(ChartFile, LoadingABarkChartClearsTheF3Marks) {
  VowelChart chart = ThreePoints(Coordinates::kHertz);
  const auto file = DecodeChartFile(EncodeChartFile(ThreePoints(Coordinates::kRelativeBark), Coordinates::kRelativeBark));
  ASSERT_TRUE(file);
  // Zeroed so that the 200 expected below can come only from the file.
  chart.reference_f0 = 0;
  // With true the chart also takes over the file's coordinates and marks them as chosen; the
  // reference F0 is taken over either way.
  LoadChartFile(chart, *file, true);
  EXPECT_EQ(chart.coordinates, Coordinates::kRelativeBark);
  EXPECT_TRUE(chart.coordinates_chosen);
  EXPECT_EQ(chart.reference_f0, 200);
  ASSERT_EQ(chart.points.size(), 3u);
  for (const ChartPoint& p : chart.points) {
    EXPECT_EQ(p.f3, 0.0f);
    EXPECT_EQ(p.x3, 0);
    EXPECT_FALSE(p.HasF3Mark());
  }
  // Showing the data keeps the chart's coordinates.
  VowelChart other;
  LoadChartFile(other, *file, false);
  EXPECT_EQ(other.coordinates, Coordinates::kHertz);
  EXPECT_FALSE(other.coordinates_chosen);
  EXPECT_EQ(other.reference_f0, 200);
}

TEST(ChartFile, PointsOfTheOtherCoordinatesArePlacedAnewForTheFile) {
  VowelChart chart = ThreePoints(Coordinates::kHertz);  // measured in hertz
  // Changes only the chart's setting: the points keep the hertz places they got when added, so the
  // encoder has to compute Bark places from their formants.
  chart.coordinates = Coordinates::kRelativeBark;        // saved from a Bark chart
  const auto bark = DecodeChartFile(EncodeChartFile(chart, Coordinates::kRelativeBark));
  ASSERT_TRUE(bark);
  const ChartPosition p = BarkPosition(300, 2300, 200);
  EXPECT_EQ(bark->points[0].x, p.x);
  EXPECT_EQ(bark->points[0].y, p.y);
  // Each of the three points has an F3, which a Bark file has no room for; a hertz file keeps them
  // all.
  EXPECT_EQ(PointsLosingF3(chart, Coordinates::kRelativeBark), 3);
  EXPECT_EQ(PointsLosingF3(chart, Coordinates::kHertz), 0);
  // And back: Bark points in a hertz file get hertz places with their F3 marks.
  const auto hertz = DecodeChartFile(EncodeChartFile(ThreePoints(Coordinates::kRelativeBark), Coordinates::kHertz));
  ASSERT_TRUE(hertz);
  // The same place the first point gets when measured in hertz, so F3 must have stayed with the
  // Bark-measured point in memory.
  EXPECT_EQ(hertz->points[0].x, 79);
  EXPECT_EQ(hertz->points[0].y, 245);
  EXPECT_EQ(hertz->points[0].x3, 480);
}

TEST(ChartFile, BadCountsAreRefused) {
  ByteWriter<std::string> negative;
  // A leading -1 announces the Bark layout; another negative number is neither a layout nor a
  // count.
  negative.I16(-2);
  EXPECT_FALSE(DecodeChartFile(negative.bytes()));
  ByteWriter<std::string> bark_negative;
  bark_negative.I16(-1);
  bark_negative.I16(200);
  bark_negative.I16(-5);
  EXPECT_FALSE(DecodeChartFile(bark_negative.bytes()));
  ByteWriter<std::string> oversized;
  // Declares 30000 points but supplies only three 18-byte records, so the count has to be checked
  // against the bytes present.
  oversized.I16(30000);
  oversized.Bytes(std::string(18 * 3, '\0'));
  EXPECT_FALSE(DecodeChartFile(oversized.bytes()));
  EXPECT_FALSE(DecodeChartFile(""));
  ByteWriter<std::string> empty;
  // A count of zero is a valid chart without points, unlike the file of no bytes above.
  empty.I16(0);
  ASSERT_TRUE(DecodeChartFile(empty.bytes()));
  EXPECT_TRUE(DecodeChartFile(empty.bytes())->points.empty());

  // More than the chart holds: the first 199.
  ByteWriter<std::string> many;
  many.I16(250);
  for (int i = 0; i < 250; ++i) {
    // x comes first in a record and carries the index here, so x = 198 in the last point kept
    // shows that the first 199 were read in order.
    many.I16(static_cast<int16_t>(i));
    many.Bytes(std::string(16, '\0'));
  }
  const auto read = DecodeChartFile(many.bytes());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->points.size(), 199u);
  EXPECT_EQ(read->points[198].x, 198);
}

TEST(ChartFile, AFileCutAtAnyByteIsRefusedUnlessWhole) {
  for (Coordinates c : {Coordinates::kHertz, Coordinates::kRelativeBark}) {
    const std::string bytes = EncodeChartFile(ThreePoints(c), c);
    // Covers each proper prefix, including the empty one and cuts at record boundaries, where the
    // remaining records are whole but fewer than the count says.
    for (size_t cut = 0; cut < bytes.size(); ++cut) EXPECT_FALSE(DecodeChartFile(bytes.substr(0, cut))) << cut;
    EXPECT_TRUE(DecodeChartFile(bytes));
  }
}

TEST(ChartFile, Reports) {
  ChartFileContents hertz;
  ChartPoint p;
  p.f1 = 300;
  p.f2 = 2300;
  p.f3 = 3000;
  hertz.points.push_back(p);
  EXPECT_EQ(ChartReport(hertz), "\r\n 点序号      F1(Hz)      F2(Hz)      F3(Hz)\r\n   1        300.0       2300.0       3000.0\r\n");
  ChartFileContents bark;
  bark.coordinates = Coordinates::kRelativeBark;
  // With 650 Hz the formula is easy to check: f / 650 = 1 and f² / 422500 = 1, so 7 · ln(1 + √2) =
  // 6.17. B1 and B2 equal B0 here, which shows that the report prints absolute Bark values, not
  // differences from the reference.
  bark.reference_f0 = 650;
  // The point still holds its F3 of 3000, which the Bark report leaves out.
  p.f1 = 650;
  p.f2 = 650;
  bark.points.push_back(p);
  EXPECT_EQ(ChartReport(bark),
            "\r\n 使用 Bark 相对坐标：Bark(f)=7*log((f/650.)+sqrt(f*f/422500.+1))\r\n\t\t  参考音高F0=650, B0=6.17\r\n "
            "\r\n 点序号      F1(Hz)       B1      F2(Hz)        B2\r\n   1        650.0       6.17      650.0       6.17\r\n");
}

}  // namespace
}  // namespace voxtrel::vowel
