#include "views/intonation_drawing.h"

#include <QImage>
#include <gtest/gtest.h>

#include "../intonation/sentence_fixture.h"
#include "../platform/gui_fixture.h"
#include "intonation/intonation_modes.h"
#include "intonation/pitch_range.h"
#include "intonation/segments.h"

namespace voxtrel {
namespace {

constexpr int kWidth = 1000;
constexpr Rgb kGreen{0, 200, 0};
constexpr Rgb kRed{200, 0, 0};

Rgb At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))};
}

class IntonationDrawingTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    image_ = QImage(kWidth, 370, QImage::Format_RGB32);
    image_.fill(Qt::gray);
    canvas_ = std::make_unique<Canvas>(&image_);
    // 147 Hz is a period of exactly 75 samples: frames 10 ... 39 and 52 ... 81 at 147 Hz, 90 ... 119 at 294 Hz.
    a_ = testing::Analyse(testing::TrackOf({{10, 30, 147, 147}, {12, 30, 147, 147}, {8, 30, 294, 294}}, 20));
  }
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
  testing::Analysed a_;
};

TEST_F(IntonationDrawingTest, PitchPanelCurveGridAndMarks) {
  IntonationPicture p;
  p.width = kWidth;
  p.mode = intonation_mode::SetBoundaries;
  p.pitch = &a_.pitch;
  p.record = &a_.record;
  DrawIntonationWindow(*canvas_, p);
  // 147 Hz: y = 218 − ⌊52·log2(147/64)⌋ = 156; 294 Hz one octave (52 pixels) higher.
  EXPECT_EQ(IntonationPanelY(147.0), 156);
  EXPECT_EQ(IntonationPanelY(294.0), 104);
  EXPECT_EQ(At(image_, 20 + 25, 156), kRed);
  EXPECT_EQ(At(image_, 20 + 100, 104), kRed);
  EXPECT_NE(At(image_, 20 + 45, 156), kRed);  // a gap
  // Grid lines at 512 ... 64 Hz, and the top area cleared.
  for (const int y : {62, 114, 166, 218}) EXPECT_EQ(At(image_, 500, y), (Rgb{128, 0, 0})) << y;
  EXPECT_EQ(At(image_, 500, 240), kWhite);
  // One segment: the sentence start and end as solid lines, the syllables' voiced parts as dotted lines
  // from the curve down.
  EXPECT_EQ(At(image_, a_.pitch.start + 20, 12), kGreen);
  EXPECT_EQ(At(image_, a_.pitch.end + 20, 150), kGreen);
  int dotted = 0;
  for (int y = 160; y < 270; ++y) dotted += At(image_, 39 + 20, y) == kGreen;
  EXPECT_GT(dotted, 30);
  EXPECT_LT(dotted, 80);
  EXPECT_NE(At(image_, 39 + 20, 140), kGreen);  // above the curve
  // The status text of mode 1, red inside the status box.
  int red = 0;
  for (int y = 335; y < 355; ++y)
    for (int x = 160; x < 600; ++x) red += At(image_, x, y) == Rgb{255, 0, 0};
  EXPECT_GT(red, 50);
}

TEST_F(IntonationDrawingTest, RangesOfModeThreeAndThePlotOfModeFour) {
  IntonationRecord& r = a_.record;
  ASSERT_EQ(InsertSegmentBoundary(a_.pitch, r, 81), BoundaryEdit::kInserted);
  const RangeOutcome o = DetermineSegmentRange(r, 0, RangeAnswers{}, TrainingRange{});
  ASSERT_TRUE(o.range);
  StoreSegmentRange(r, 0, *o.range);  // 147 ... 147 Hz
  IntonationPicture p;
  p.width = kWidth;
  p.mode = intonation_mode::DetermineRanges;
  p.pitch = &a_.pitch;
  p.record = &r;
  DrawIntonationWindow(*canvas_, p);
  EXPECT_EQ(At(image_, 20 + 45, IntonationPanelY(r.high_hz[0])), kGreen);  // over the gap of segment 1
  EXPECT_NE(At(image_, 20 + 85, IntonationPanelY(r.high_hz[0])), kGreen);  // segment 2 has no range
  EXPECT_EQ(At(image_, 20 + 81, 30), kGreen);                              // the boundary

  const RangeOutcome second = DetermineSegmentRange(r, 1, RangeAnswers{}, TrainingRange{});
  ASSERT_TRUE(second.range);
  StoreSegmentRange(r, 1, *second.range);  // 294 ... 294 Hz
  UpdateSegmentSyllables(r);
  UpdateContourOffsets(r);
  p.mode = intonation_mode::RangePlot;
  p.range_state = range_state::Determined;
  image_.fill(Qt::gray);
  DrawIntonationWindow(*canvas_, p);
  // Top = 144·log2(294/64): a 294 Hz point lies at the top of the plot (y 20), a 147 Hz one 144 below; the
  // pen of 2 pixels shows below the green box line on the same row.
  EXPECT_EQ(r.contour_offsets[2][6], 0);
  EXPECT_EQ(r.contour_offsets[0][6], 144);
  EXPECT_EQ(At(image_, 30 + 6 * 3, 20 + 144 + 1), kRed);
  EXPECT_EQ(At(image_, 30 + 39 + 9 * 3, 20 + 144 + 1), kRed);
  EXPECT_EQ(At(image_, 30 + 39 * 2 + 6 * 3, 20 + 1), kRed);
  // Segment 1's box spans syllables 1 and 2: x 30 ... 108.
  EXPECT_EQ(At(image_, 30, 20 + 144), kGreen);
  EXPECT_EQ(At(image_, 30 + 39 * 2 - 1, 20 + 144), kGreen);
  EXPECT_EQ(At(image_, 30 + 39 * 2 + 1, 20), kGreen);  // segment 2's box at the top
  EXPECT_EQ(At(image_, 20, 150), kWhite);  // the panel's frame at x 19 ... is gone
  EXPECT_EQ(At(image_, 5, 300), (Rgb{160, 160, 164}));  // below the top area nothing is cleared
}

}  // namespace
}  // namespace voxtrel
