// The vowel charts' pictures: markers, the point chart in both coordinates, connection lines, mean vowels,
// the group plot, the analysis display, the segment chart, and the PNG of voxtrel-cli vowel-chart — read
// pixel by pixel where the drawing puts them.
#include "views/vowel_chart_drawing.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "../dsp/test_signals.h"
#include "../platform/gui_fixture.h"
#include "views/vowel_segment_drawing.h"
#include "vowel/chart_file.h"

namespace voxtrel {
namespace {

using vowel::MarkerShape;

class VowelDrawingTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = QImage(1280, 800, QImage::Format_RGB32);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<Canvas>(&image_);
  }
  Rgb At(int x, int y) const { return canvas_->GetPixel(x, y); }
  // Pixels of the colour inside [l, r) × [t, b).
  int Count(int l, int t, int r, int b, Rgb colour) const {
    int n = 0;
    for (int y = t; y < b; ++y) {
      for (int x = l; x < r; ++x) n += At(x, y) == colour;
    }
    return n;
  }
  int NotWhite(int l, int t, int r, int b) const { return (r - l) * (b - t) - Count(l, t, r, b, kWhite); }

  QImage image_;
  std::unique_ptr<Canvas> canvas_;
};

TEST_F(VowelDrawingTest, EveryMarkerShape) {
  canvas_->SelectPen(PenStyle::kSolid, 1, kVowelPointRed);
  const struct {
    MarkerShape shape;
    Point on;    // a pixel of the figure
    Point off;   // one that is not
  } cases[] = {{MarkerShape::kCircle, {98, 100}, {100, 100}},       {MarkerShape::kSquare, {98, 98}, {100, 100}},
               {MarkerShape::kDiamond, {100, 97}, {98, 98}},        {MarkerShape::kTriangle, {100, 97}, {100, 103}},
               {MarkerShape::kInvertedTriangle, {100, 103}, {100, 97}}, {MarkerShape::kCross, {100, 104}, {102, 102}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    image_.fill(Qt::white);
    DrawVowelMarker(*canvas_, c.shape, 100, 100);
    EXPECT_EQ(At(c.on.x, c.on.y), kVowelPointRed);
    EXPECT_EQ(At(c.off.x, c.off.y), kWhite);
    EXPECT_EQ(NotWhite(90, 90, 111, 111), Count(90, 90, 111, 111, kVowelPointRed));
  }
}

TEST_F(VowelDrawingTest, HertzPointChartWithItsF3Marks) {
  vowel::VowelChart chart;
  ASSERT_EQ(vowel::AddMeasuredPoint(chart, [] {
              vowel::VowelFormants f;
              f.frequency = {300, 2300, 3000, 4000};
              return f;
            }()),
            vowel::AddResult::kAdded);
  chart.points[0].shape = MarkerShape::kSquare;
  PointChartPicture p;
  p.points = chart.points;
  DrawPointChart(*canvas_, p);
  EXPECT_EQ(At(320, 400), kBlack);  // F1 axis
  EXPECT_EQ(At(500, 200), kBlack);  // F2/F3 axis
  EXPECT_EQ(At(320, 660), kWhite);  // the axis ends at 650
  EXPECT_EQ(At(19, 300), kBlack);   // frame
  EXPECT_EQ(At(100, 198), kBlack);  // tick of 2000 Hz (its label's background covers the rest)
  EXPECT_EQ(At(580, 198), kBlack);  // tick of 6000 Hz
  EXPECT_EQ(At(77, 243), kVowelPointRed);  // the square at (79, 245)
  EXPECT_EQ(At(478, 243), kVowelPointRed);  // its F3 mark at (480, 245)
  EXPECT_GT(NotWhite(670, 199, 760, 215), 20);  // title
  EXPECT_EQ(NotWhite(660, 238, 1270, 320) > 0, true);  // "及F1-F3 图" at (670, 239)
  EXPECT_EQ(NotWhite(360, 239, 470, 256), 0);           // no Bark title

  DrawConnectionLines(*canvas_, chart.points);
  EXPECT_EQ(At((79 + 480) / 2, 245 + 16), kConnectionGreen);
}

TEST_F(VowelDrawingTest, BarkPointChartWithItsDefinition) {
  vowel::VowelChart chart;
  chart.coordinates = vowel::Coordinates::kRelativeBark;
  chart.reference_f0 = 200;
  vowel::VowelFormants f;
  f.frequency = {700, 700, 2500, 3500};
  ASSERT_EQ(vowel::AddMeasuredPoint(chart, f), vowel::AddResult::kAdded);
  PointChartPicture p;
  p.coordinates = vowel::Coordinates::kRelativeBark;
  p.points = chart.points;
  p.bark_definition = true;
  p.reference_f0 = 200;
  DrawPointChart(*canvas_, p);
  EXPECT_EQ(At(323, 240), kBlack);  // tick at y = 240
  EXPECT_EQ(At(55, 197), kBlack);   // the 11th tick at x = 305 − 250, which has no label
  const int x = chart.points[0].x, y = chart.points[0].y;
  EXPECT_EQ(x, 330);
  EXPECT_GT(Count(x - 2, y - 2, x + 3, y + 3, kVowelPointRed), 4);
  EXPECT_EQ(Count(x + 148, y - 3, x + 153, y + 3, kVowelPointRed), 0);  // no F3 mark
  EXPECT_GT(NotWhite(670, 240, 1200, 256), 100);  // the three definition lines
  EXPECT_GT(NotWhite(670, 270, 1100, 286), 100);
  EXPECT_GT(NotWhite(670, 300, 1100, 316), 100);
  EXPECT_GT(NotWhite(368, 239, 480, 256), 20);  // "用Bark相对坐标"
}

TEST_F(VowelDrawingTest, MeanVowelsWithTheirIpaLabels) {
  const auto marks = vowel::MeanVowelMarks(vowel::MeanVowelGroup::kEnglishMale, vowel::Coordinates::kHertz, 0, true);
  DrawMeanVowels(*canvas_, marks);
  for (const auto& m : marks) {
    SCOPED_TRACE(m.label);
    EXPECT_EQ(At(m.x, m.y + 4), kBlack);
    EXPECT_EQ(At(m.x - 4, m.y), kBlack);
    // The label below and right of the cross, drawn with real glyphs.
    EXPECT_GT(NotWhite(m.x - 3, m.y + 5, m.x + 12, m.y + 19), 4);
  }
}

TEST_F(VowelDrawingTest, GroupPlot) {
  DrawGroupPlotFrame(*canvas_);
  EXPECT_EQ(At(900, 400), kGroupFrameYellow);
  EXPECT_EQ(At(700, 400), kGroupFrameYellow);
  EXPECT_EQ(At(690, 400), kBlack);
  const std::vector<vowel::GroupSummary> groups{{"i", 300, 2300, 0, 0}, {"a", 900, 1200, 0, 0}};
  const std::vector<vowel::GroupPlotPoint> points{{700, 320, 0, 100}, {900, 520, 100, 0}};
  DrawGroupPlotPoints(*canvas_, groups, points, true);
  EXPECT_EQ(At(700, 317), kVowelPointRed);
  EXPECT_EQ(At(900, 517), kVowelPointRed);
  EXPECT_GT(NotWhite(706, 312, 720, 328), 4);  // the name "i" at (x + 6, y − 8)
}

TEST_F(VowelDrawingTest, AnalysisDisplayShowsTheSpectraAndFormants) {
  const int rate = 16000;
  const auto s = voxtrel::testing::Vowel(rate, rate, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  const vowel::ViewFrames frames = vowel::AnalyseViewFrames(s, 0, rate, rate, 1500);
  const std::vector<int16_t> amplitude(100, 700);
  AnalysisDisplayInput in;
  in.amplitude_curve = amplitude;
  in.view_length = rate;
  in.sample_count = rate;
  in.sample_rate = rate;
  in.frames = &frames;
  DrawAnalysisDisplay(*canvas_, in);
  EXPECT_EQ(At(19, 100), kBlack);                       // frame
  EXPECT_EQ(At(60, 50 - 700 / 20), kAmplitudeDarkRed);  // d = 700/35 = 20
  EXPECT_EQ(At(120, 45), kBlack);                       // the tick of 1 s
  const int j = 50;
  const auto f1 = frames.formants[j][0];
  EXPECT_EQ(At(20 + j, 178 - static_cast<int>(f1 * 256 / rate)), kFormantDotBlue);
  // A grid line every 2 kHz (32 rows at 16 kHz) in dark red, over the picture.
  EXPECT_EQ(At(600, 180 - 32), kVowelGridRed);
  // Near F1 the picture is dark red-white (a strong peak): green well below 255 at row F1·256/rate.
  const QRgb near_f1 = image_.pixel(20 + j, 178 - static_cast<int>(f1 * 256 / rate) + 1);
  EXPECT_EQ(qRed(near_f1), 255);
  EXPECT_LT(qGreen(near_f1), 200);
  // Past the last frame (frame count 100) the picture is white.
  EXPECT_EQ(At(20 + 150, 100), kWhite);
}

TEST_F(VowelDrawingTest, ShortSignalsShowOnlyTheFrame) {
  AnalysisDisplayInput in;
  in.sample_count = 1999;
  in.view_length = 1999;
  DrawAnalysisDisplay(*canvas_, in);
  EXPECT_EQ(At(19, 100), kBlack);
  EXPECT_EQ(NotWhite(21, 11, 1250, 49), 0);
}

TEST_F(VowelDrawingTest, SegmentChartGoesFromRedToBlue) {
  const int rate = 16000;
  const auto s = voxtrel::testing::Vowel(rate, rate, 125.0, {{700, 60}, {1220, 90}, {2600, 120}}, 14000);
  const auto series = vowel::SegmentSeries(s, 2000, 2000 + rate / 2, rate, 1500);
  QImage window(kSegmentChartWidth, kSegmentChartHeight, QImage::Format_RGB32);
  Canvas c(&window);
  DrawSegmentChartAxes(c);
  EXPECT_EQ(c.GetPixel(380, 200), kBlack);
  EXPECT_EQ(c.GetPixel(230, 22), kBlack);  // the 1000 Hz tick
  DrawSegmentChartPoints(c, series, false);
  // All frames of the steady vowel share one place: the last one drawn, blue, is on top.
  const auto& last = series.back();
  const Rgb blue{static_cast<uint8_t>(255 - last.q), 0, static_cast<uint8_t>(last.q)};
  EXPECT_EQ(c.GetPixel(last.position.x - 2, last.position.y), blue);
  // A single short frame: one red point.
  DrawSegmentChartAxes(c);
  DrawSegmentChartPoints(c, vowel::SegmentSeries(s, 2000, 2050, rate, 1500), true);
  EXPECT_EQ(c.GetPixel(series[0].position.x - 2, series[0].position.y), (Rgb{255, 0, 0}));
}

TEST_F(VowelDrawingTest, TheCliDrawsAChartFileWithTheSameCode) {
  QTemporaryDir dir;
  vowel::VowelChart chart;
  vowel::VowelFormants f;
  f.frequency = {300, 2300, 3000, 4000};
  ASSERT_EQ(vowel::AddMeasuredPoint(chart, f), vowel::AddResult::kAdded);
  const std::string vch = dir.filePath("c.vch").toStdString();
  std::ofstream(vch, std::ios::binary) << vowel::EncodeChartFile(chart, vowel::Coordinates::kHertz);
  const QString png = dir.filePath("c.png");
  QProcess cli;
  cli.start(QStringLiteral(VOXTREL_CLI_PATH),
            {QStringLiteral("vowel-chart"), QString::fromStdString(vch), QStringLiteral("-o"), png,
             QStringLiteral("--mean"), QStringLiteral("mandarin-male"), QStringLiteral("--lines")});
  ASSERT_TRUE(cli.waitForFinished(30000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  const QImage out(png);
  ASSERT_EQ(out.width(), 1280);
  ASSERT_EQ(out.height(), 800);

  PointChartPicture p;
  p.points = chart.points;
  DrawPointChart(*canvas_, p);
  DrawConnectionLines(*canvas_, chart.points);
  DrawMeanVowels(*canvas_, vowel::MeanVowelMarks(vowel::MeanVowelGroup::kMandarinMale, vowel::Coordinates::kHertz, 0, true));
  EXPECT_EQ(out.convertToFormat(QImage::Format_RGB32), image_);
  EXPECT_EQ(out.pixel(77, 245), qRgb(200, 0, 0));  // the circle at (79, 245)
  EXPECT_EQ(out.pixel(76, 244), qRgb(0, 0, 0));    // Mandarin male i: a cross at (76, 240)

  cli.start(QStringLiteral(VOXTREL_CLI_PATH), {QStringLiteral("vowel-chart"), dir.filePath("none.vch"),
                                                QStringLiteral("-o"), png});
  ASSERT_TRUE(cli.waitForFinished(30000));
  EXPECT_EQ(cli.exitCode(), 65);
}

}  // namespace
}  // namespace voxtrel
