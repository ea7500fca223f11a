/*
 * Draws on a small white image through a Canvas and reads single pixels back, so edges are checked
 * to the exact pixel. The fixture owns both the image and the canvas, and the canvas paints
 * straight into the image, which lets a test wipe it with a white fill and go on drawing. Pen,
 * brush, font, clip and position are state of the canvas: a test selects them before the call that
 * uses them, and they hold for later calls. Where the extent of a drawing matters, a scan for
 * non-white pixels gives its bounding box, with right and bottom exclusive like the coordinates of
 * the shapes.
 */
#include "platform/canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace voxtrel {
namespace {

// None of these is white, since InkOf takes white as untouched paper and would miss anything drawn
// in it.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 160, 0};
constexpr Rgb kGrey{192, 192, 192};

class CanvasTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The canvas keeps drawing into this very image object, so image_ has to stay in place; tests
    // refill it but don't replace it.
    image_ = QImage(80, 60, QImage::Format_RGB32);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<Canvas>(&image_);
  }
  // The bounding box [l, r) × [t, b) of all pixels that differ from white, and whether every one of them
  // has the colour c.
  struct Ink {
    // The start values lie outside the image on the wrong side, so the first inked pixel sets all
    // four edges. On a blank image they stay as they are, with count 0.
    int l = 1 << 20, t = 1 << 20, r = -1, b = -1, count = 0;
    bool all_of_colour = true;
  };
  // Scans the whole canvas, not just the area a test drew in, so stray pixels anywhere widen the
  // box. all_of_colour stays true when nothing was drawn, so on its own it doesn't show that there
  // is any ink.
  Ink InkOf(Rgb c) const {
    Ink ink;
    for (int y = 0; y < canvas_->height(); ++y)
      for (int x = 0; x < canvas_->width(); ++x) {
        const Rgb p = canvas_->GetPixel(x, y);
        if (p == kWhite) continue;
        ++ink.count;
        ink.l = std::min(ink.l, x), ink.t = std::min(ink.t, y);
        // One past the pixel, to make the box half-open: a single pixel at x = 9 gives l = 9 and r
        // = 10.
        ink.r = std::max(ink.r, x + 1), ink.b = std::max(ink.b, y + 1);
        if (!(p == c)) ink.all_of_colour = false;
      }
    return ink;
  }
  QImage image_;
  std::unique_ptr<Canvas> canvas_;
};

TEST_F(CanvasTest, RectangleCoversLeftTopToRightBottomExclusive) {
  canvas_->SelectPen(PenStyle::kSolid, 1, kRed);
  canvas_->SelectBrush(kBlue);
  canvas_->Rectangle(10, 10, 20, 20);
  // The outline lies on columns and rows 10 and 19; 20 is already outside. The fill has what is
  // left between, 11 to 18.
  for (int i = 10; i < 20; ++i) {
    EXPECT_EQ(canvas_->GetPixel(10, i), kRed) << i;
    EXPECT_EQ(canvas_->GetPixel(19, i), kRed) << i;
    EXPECT_EQ(canvas_->GetPixel(i, 10), kRed) << i;
    EXPECT_EQ(canvas_->GetPixel(i, 19), kRed) << i;
    EXPECT_EQ(canvas_->GetPixel(20, i), kWhite) << i;
    EXPECT_EQ(canvas_->GetPixel(i, 20), kWhite) << i;
  }
  EXPECT_EQ(canvas_->GetPixel(11, 11), kBlue);
  EXPECT_EQ(canvas_->GetPixel(18, 18), kBlue);
  EXPECT_EQ(canvas_->GetPixel(9, 9), kWhite);
}

TEST_F(CanvasTest, WidePenOutlineStaysInsideAndNullBrushKeepsInterior) {
  canvas_->SelectPen(PenStyle::kSolid, 3, kRed);
  canvas_->SelectNullBrush();
  canvas_->Rectangle(10, 10, 30, 30);
  const Ink ink = InkOf(kRed);
  EXPECT_EQ(ink.l, 10);
  EXPECT_EQ(ink.t, 10);
  EXPECT_EQ(ink.r, 30);
  EXPECT_EQ(ink.b, 30);
  EXPECT_TRUE(ink.all_of_colour);
  // Three pixels of pen grow inwards from each edge: columns 10 to 12 on the left and 27 to 29 on
  // the right. Columns 13 and 26 are the first of the untouched interior.
  EXPECT_EQ(canvas_->GetPixel(12, 20), kRed);
  EXPECT_EQ(canvas_->GetPixel(13, 20), kWhite);
  EXPECT_EQ(canvas_->GetPixel(27, 20), kRed);
  EXPECT_EQ(canvas_->GetPixel(26, 20), kWhite);
}

TEST_F(CanvasTest, NullPenRectangleFillsOnePixelLess) {
  canvas_->SelectPen(PenStyle::kNull, 1, kRed);
  canvas_->SelectBrush(kBlue);
  canvas_->Rectangle(10, 10, 20, 20);
  const Ink ink = InkOf(kBlue);
  EXPECT_EQ(ink.l, 10);
  EXPECT_EQ(ink.t, 10);
  // Without a pen the fill covers 10 to 18 in both directions, so the exclusive edge is 19, where
  // an outlined rectangle of the same coordinates would reach 20.
  EXPECT_EQ(ink.r, 19);
  EXPECT_EQ(ink.b, 19);
  EXPECT_TRUE(ink.all_of_colour);
}

TEST_F(CanvasTest, FillRectFillsExactlyAndClipsToTheImage) {
  canvas_->FillRect(5, 6, 9, 8, kGreen);
  Ink ink = InkOf(kGreen);
  EXPECT_EQ(ink.count, 4 * 2);
  EXPECT_EQ(ink.l, 5);
  EXPECT_EQ(ink.t, 6);
  canvas_->FillRect(70, 50, 200, 200, kGreen);  // off the edge: no crash, cut to the image
  canvas_->FillRect(-10, -10, -5, -5, kGreen);
  ink = InkOf(kGreen);
  // The first rectangle's 8 pixels are still there. Of the second, columns 70 to 79 and rows 50 to
  // 59 fall on the image, and the third lies wholly outside and adds nothing.
  EXPECT_EQ(ink.count, 8 + 10 * 10);
}

TEST_F(CanvasTest, OtherImageFormatsDrawTheSame) {
  // Only channel values 0 and 255 are used here, because 16-bit pixels hold those exactly; a green
  // of 160 would come back rounded.
  for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB16}) {
    QImage other(30, 30, format);
    other.fill(Qt::white);
    Canvas c(&other);
    c.SelectPen(PenStyle::kSolid, 1, kRed);
    c.SelectBrush(kBlue);
    c.Rectangle(5, 5, 15, 15);
    c.FillRect(20, 20, 22, 22, kRed);
    QImage src(4, 4, QImage::Format_ARGB32);
    src.fill(QColor(0, 0, 255, 0));  // alpha is ignored, as by a bit-block copy
    c.BitBlt(25, 25, 4, 4, src, 0, 0);
    EXPECT_EQ(c.GetPixel(5, 5), kRed) << format;
    EXPECT_EQ(c.GetPixel(10, 10), kBlue) << format;
    EXPECT_EQ(c.GetPixel(15, 10), kWhite) << format;
    EXPECT_EQ(c.GetPixel(21, 21), kRed) << format;
    EXPECT_EQ(c.GetPixel(26, 26), kBlue) << format;
  }
}

TEST_F(CanvasTest, LineExcludesItsEndPointAndMovesThePosition) {
  canvas_->SelectPen(PenStyle::kSolid, 1, kRed);
  canvas_->MoveTo(0, 5);
  canvas_->LineTo(10, 5);
  Ink ink = InkOf(kRed);
  EXPECT_EQ(ink.l, 0);
  EXPECT_EQ(ink.r, 10);
  // Columns 0 to 9 make ten pixels. The end point is left out but becomes the current position, so
  // joined lines draw each corner once.
  EXPECT_EQ(ink.count, 10);
  EXPECT_EQ(canvas_->CurrentPosition().x, 10);
  EXPECT_EQ(canvas_->CurrentPosition().y, 5);
  // Continuing from there draws the corner the first line left out.
  canvas_->LineTo(10, 8);
  EXPECT_EQ(canvas_->GetPixel(10, 5), kRed);
  EXPECT_EQ(canvas_->GetPixel(10, 7), kRed);
  EXPECT_EQ(canvas_->GetPixel(10, 8), kWhite);
  // A diagonal, drawn backwards.
  canvas_->MoveTo(40, 40);
  canvas_->LineTo(30, 30);
  // The rule follows the drawing direction, not the coordinates: the start (40, 40) is inked and
  // the end (30, 30) is not, though it is the upper left one.
  EXPECT_EQ(canvas_->GetPixel(40, 40), kRed);
  EXPECT_EQ(canvas_->GetPixel(31, 31), kRed);
  EXPECT_EQ(canvas_->GetPixel(30, 30), kWhite);
  // Far off the image: only what falls on it is drawn.
  canvas_->MoveTo(-100000, 50);
  canvas_->LineTo(100000, 50);
  EXPECT_EQ(canvas_->GetPixel(0, 50), kRed);
  EXPECT_EQ(canvas_->GetPixel(79, 50), kRed);
  // The null pen draws nothing but still moves.
  const int before = InkOf(kRed).count;
  canvas_->SelectPen(PenStyle::kNull, 1, kRed);
  // The line would run from (100000, 50) across the image, so a pen that did draw would raise the
  // count.
  canvas_->LineTo(0, 59);
  EXPECT_EQ(InkOf(kRed).count, before);
  EXPECT_EQ(canvas_->CurrentPosition().y, 59);
}

TEST_F(CanvasTest, PolylineLeavesTheCurrentPosition) {
  canvas_->SelectPen(PenStyle::kSolid, 1, kRed);
  canvas_->MoveTo(3, 4);
  // Only the very last point is left out; the inner corner (5, 0) is inked as the start of the
  // second segment.
  canvas_->Polyline({{0, 0}, {5, 0}, {5, 5}});
  EXPECT_EQ(canvas_->GetPixel(0, 0), kRed);
  EXPECT_EQ(canvas_->GetPixel(5, 0), kRed);
  EXPECT_EQ(canvas_->GetPixel(5, 4), kRed);
  EXPECT_EQ(canvas_->GetPixel(5, 5), kWhite);
  EXPECT_EQ(canvas_->CurrentPosition().x, 3);
  // A polyline neither starts from the current position nor moves it, so a following LineTo would
  // still begin at (3, 4).
  EXPECT_EQ(canvas_->CurrentPosition().y, 4);
}

TEST_F(CanvasTest, StyledPensFollowTheirPatternAndBackgroundMode) {
  struct Case {
    PenStyle style;
    BkMode mode;
    int on, off;
  };
  for (const Case& c : {Case{PenStyle::kDash, BkMode::kOpaque, 18, 6}, Case{PenStyle::kDot, BkMode::kOpaque, 3, 3},
                        Case{PenStyle::kDash, BkMode::kTransparent, 18, 6}}) {
    // Each case redraws the same row, so the ink of the case before has to go first.
    image_.fill(Qt::white);
    canvas_->SetBkMode(c.mode);
    canvas_->SetBkColor(kGrey);
    canvas_->SelectPen(c.style, 1, kRed);
    canvas_->MoveTo(0, 2);
    canvas_->LineTo(60, 2);
    for (int x = 0; x < 60; ++x) {
      // The pattern starts with its dash at the line's first pixel. For 18 on and 6 off the period
      // is 24: x = 17 is red, 18 to 23 are gap, and 24 is red again.
      const bool on = x % (c.on + c.off) < c.on;
      // Gaps take the background colour in opaque mode and keep what was there in transparent
      // mode.
      const Rgb want = on ? kRed : (c.mode == BkMode::kOpaque ? kGrey : kWhite);
      ASSERT_EQ(canvas_->GetPixel(x, 2), want) << "style " << int(c.style) << " x " << x;
    }
  }
}

TEST_F(CanvasTest, ClipLimitsEveryOperationUntilCleared) {
  // Each operation below reaches past this square: the line on both sides, the filled area above
  // and around it, the pixel entirely, and the text at least to the left and above.
  canvas_->SetClip(10, 10, 20, 20);
  canvas_->SelectPen(PenStyle::kSolid, 1, kRed);
  canvas_->MoveTo(0, 15);
  canvas_->LineTo(40, 15);
  canvas_->FillRect(0, 0, 80, 12, kRed);
  canvas_->SetPixel(30, 30, kRed);
  canvas_->SetTextColor(kRed);
  canvas_->SetBkMode(BkMode::kTransparent);
  canvas_->SelectFont(16, 0, "Arial");
  canvas_->TextOut(0, 5, "WWWWWW");
  Ink ink = InkOf(kRed);
  EXPECT_EQ(ink.l, 10);
  EXPECT_EQ(ink.r, 20);
  EXPECT_EQ(ink.t, 10);
  // The left, right and top edges are fixed by the line and the fill, which cover the clip's full
  // width and its row 10. How far down the letters reach depends on the font, so the bottom has
  // only a limit.
  EXPECT_LE(ink.b, 20);
  canvas_->ClearClip();
  // The same call that the clip suppressed above now has to leave its pixel.
  canvas_->SetPixel(30, 30, kRed);
  EXPECT_EQ(canvas_->GetPixel(30, 30), kRed);
}

TEST_F(CanvasTest, TextInksInsideItsBoxBelowAndRightOfTheReferencePoint) {
  for (const char* face : {"宋体", "Arial"}) {
    // The first text mixes Chinese and Latin, so glyphs from a substitute font must keep to the
    // measured box too.
    for (const char* text : {"基频 Hz", "123"}) {
      image_.fill(Qt::white);
      canvas_->SelectFont(16, 0, face);
      canvas_->SetTextColor(kBlue);
      // In opaque mode the box behind the text would be painted as well and could count as ink.
      canvas_->SetBkMode(BkMode::kTransparent);
      canvas_->TextOut(20, 30, text);
      const Ink ink = InkOf(kBlue);
      SCOPED_TRACE(std::string(face) + " " + text);
      // This catches text that drew nothing: a blank image would pass the colour check and all
      // four edge checks.
      EXPECT_GT(ink.count, 10);
      EXPECT_TRUE(ink.all_of_colour);  // aliased: only the text colour
      EXPECT_GE(ink.l, 20);
      EXPECT_GE(ink.t, 30);
      EXPECT_LE(ink.r, 20 + canvas_->TextWidth(text));
      EXPECT_LE(ink.b, 30 + canvas_->TextHeight());
      EXPECT_NEAR(canvas_->TextHeight(), 16, 1);
    }
  }
}

TEST_F(CanvasTest, OpaqueTextFillsItsBoxWithTheBackground) {
  canvas_->SelectFont(12, 0, "Arial");
  canvas_->SetTextColor(kBlue);
  canvas_->SetBkColor(kGrey);
  canvas_->SetBkMode(BkMode::kOpaque);
  canvas_->TextOut(5, 5, "1");
  const int w = canvas_->TextWidth("1"), h = canvas_->TextHeight();
  // The box's first and last pixels are in its corners, where the digit leaves the background
  // visible. One step further right or down must still be white, so the fill is exactly as large
  // as TextWidth and TextHeight say.
  EXPECT_EQ(canvas_->GetPixel(5, 5), kGrey);
  EXPECT_EQ(canvas_->GetPixel(5 + w - 1, 5 + h - 1), kGrey);
  EXPECT_EQ(canvas_->GetPixel(5 + w, 5), kWhite);
  EXPECT_EQ(canvas_->GetPixel(5, 5 + h), kWhite);
}

TEST_F(CanvasTest, FontHeightAndWidthScaleTheText) {
  canvas_->SelectFont(12, 0, "宋体");
  const int small = canvas_->TextHeight();
  canvas_->SelectFont(24, 0, "宋体");
  EXPECT_NEAR(canvas_->TextHeight(), 24, 1);
  EXPECT_GT(canvas_->TextHeight(), small);
  canvas_->SelectFont(16, 4, "Arial");
  const int narrow = canvas_->TextWidth("0000000000");
  canvas_->SelectFont(16, 12, "Arial");
  const int wide = canvas_->TextWidth("0000000000");
  EXPECT_GT(wide, 2 * narrow);
  // The second argument of SelectFont sets the character width, so ten digits at 12 pixels come to
  // about 120. The margin allows for the font's own digit widths.
  EXPECT_NEAR(wide, 120, 20);
}

TEST_F(CanvasTest, BitBltCopiesTheAreaWithinSourceAndClip) {
  QImage src(10, 10, QImage::Format_RGB32);
  src.fill(QColor(0, 0, 255));
  // One red pixel in a blue source shows where its corner lands, so a shifted copy is noticed.
  src.setPixel(0, 0, qRgb(255, 0, 0));
  canvas_->BitBlt(20, 20, 5, 5, src, 0, 0);
  EXPECT_EQ(canvas_->GetPixel(20, 20), kRed);
  EXPECT_EQ(canvas_->GetPixel(24, 24), kBlue);
  EXPECT_EQ(canvas_->GetPixel(25, 24), kWhite);
  // A request past the source's edge copies only what the source has.
  canvas_->BitBlt(40, 40, 20, 20, src, 5, 5);
  // From (5, 5) a 10 × 10 source has 5 × 5 pixels left, which land on 40 to 44 in both directions.
  EXPECT_EQ(canvas_->GetPixel(44, 44), kBlue);
  EXPECT_EQ(canvas_->GetPixel(45, 45), kWhite);
  // The clip ends well inside the 80 × 60 image, so the cut at column 62 and row 52 is due to it
  // and not to the image's edge.
  canvas_->SetClip(0, 0, 62, 52);
  canvas_->BitBlt(60, 50, 10, 10, src, 0, 0);
  EXPECT_EQ(canvas_->GetPixel(61, 51), kBlue);
  EXPECT_EQ(canvas_->GetPixel(62, 51), kWhite);
  EXPECT_EQ(canvas_->GetPixel(61, 52), kWhite);
}

TEST_F(CanvasTest, StretchImageScalesWithoutBlending) {
  QImage src(2, 2, QImage::Format_RGB32);
  src.setPixel(0, 0, qRgb(255, 0, 0));
  src.setPixel(1, 0, qRgb(0, 0, 255));
  src.setPixel(0, 1, qRgb(0, 0, 255));
  src.setPixel(1, 1, qRgb(255, 0, 0));
  // The last two numbers are the right and bottom edges, not a size: each source pixel becomes a
  // 10 × 10 block, and column 30 stays white.
  canvas_->StretchImage(10, 10, 30, 30, src);
  EXPECT_EQ(canvas_->GetPixel(10, 10), kRed);
  EXPECT_EQ(canvas_->GetPixel(19, 19), kRed);
  // Columns 19 and 20 are on either side of a block border, where smoothing would give a mix of
  // red and blue.
  EXPECT_EQ(canvas_->GetPixel(20, 19), kBlue);
  EXPECT_EQ(canvas_->GetPixel(29, 29), kRed);
  EXPECT_EQ(canvas_->GetPixel(30, 29), kWhite);
}

TEST_F(CanvasTest, EllipseStaysInItsBox) {
  canvas_->SelectPen(PenStyle::kSolid, 1, kRed);
  canvas_->SelectBrush(kBlue);
  // The box is 21 × 11 pixels, both odd, so the ellipse has a centre pixel at (20, 15) and touches
  // the box at columns 10 and 30 and rows 10 and 20.
  canvas_->Ellipse(10, 10, 31, 21);
  EXPECT_EQ(canvas_->GetPixel(20, 15), kBlue);
  EXPECT_EQ(canvas_->GetPixel(10, 10), kWhite);
  EXPECT_EQ(canvas_->GetPixel(10, 15), kRed);
  EXPECT_EQ(canvas_->GetPixel(30, 15), kRed);
  EXPECT_EQ(canvas_->GetPixel(20, 10), kRed);
  EXPECT_EQ(canvas_->GetPixel(20, 20), kRed);
  int outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (!(canvas_->GetPixel(x, y) == kWhite) && (x < 10 || x >= 31 || y < 10 || y >= 21)) ++outside;
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace voxtrel
