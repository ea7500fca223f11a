/*
 * Paints the vowel pictures on a Canvas from points whose pixel positions are already computed;
 * the mapping is called here just for the hertz tick marks and the F3 marks. DrawPointChart
 * selects the defaults and draws frame, axes and ticks before the markers, so that the markers lie
 * on top. The markers use whatever pen is current, so each picture selects its colour first. The
 * functions that change the pen go back to black at their end, and the next picture may rely on
 * that.
 */
#include "views/vowel_chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "views/drawing_defaults.h"
#include "platform/fonts.h"
#include "vowel/chart_mapping.h"

namespace voxtrel {

namespace {

constexpr int kFontHeight = 16;
constexpr const char* kFontFace = "宋体";
constexpr int kLabelFontHeight = 16;
// Axis and ticks stop here in a taller window, whereas the frame follows the window height.
constexpr int kChartBottomLimit = 650;
constexpr int kAxisX = 320, kAxisY = 200;
constexpr int kFrameLeft = 19, kFrameTop = 179, kFrameRight = 640;
constexpr int kTitleX = 670;
constexpr int kHertzTickStart = 220, kHertzTickStep = 50, kHertzLabelStart = 200, kHertzLabelStep = 200;
constexpr int kBarkTickStep = 40;
constexpr int kBarkTicksX = 11;
constexpr int kTickLength = 5;
constexpr int kConnectionDrop = 16;

void Line(Canvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

// The buffer must hold the bytes of the longest text, kBarkReferenceFormat with its number filled
// in, and Chinese characters take several bytes each. snprintf cuts off what does not fit.
std::string Format(const char* format, int value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Takes the list by value because it appends the first corner to close the outline. The list must
// not be empty.
void Closed(Canvas& c, std::vector<Point> points) {
  points.push_back(points.front());
  c.Polyline(points);
}

// HertzPosition sets x3 only when F3 exceeds F2, so an F2 of 1 Hz lets any real F3 through. F3 =
// 3000 gives 380 + 100 = 480; an F3 of 1 Hz or less gives 0.
int F3MarkX(double f3) {
  return vowel::HertzPosition(0, 1, f3).x3;
}

}  // namespace

void UseVowelPictureDefaults(Canvas& c) {
  UseDrawingDefaults(c, kFontHeight, kFontFace);
}

void DrawVowelMarker(Canvas& c, vowel::MarkerShape shape, int x, int y) {
  using vowel::MarkerShape;
  switch (shape) {
    case MarkerShape::kSquare:
      Closed(c, {{x - 2, y - 2}, {x + 2, y - 2}, {x + 2, y + 2}, {x - 2, y + 2}});
      return;
    case MarkerShape::kDiamond:
      Closed(c, {{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}});
      return;
    case MarkerShape::kTriangle:
      Closed(c, {{x, y - 3}, {x + 2, y + 2}, {x - 2, y + 2}});
      return;
    case MarkerShape::kInvertedTriangle:
      Closed(c, {{x, y + 3}, {x + 2, y - 2}, {x - 2, y - 2}});
      return;
    case MarkerShape::kCross:
      Line(c, x, y + 4, x, y - 4);
      Line(c, x - 4, y, x + 4, y);
      return;
    case MarkerShape::kCircle:
    default:
      c.Ellipse(x - 2, y - 2, x + 2, y + 2);
      return;
  }
}

void DrawPointChart(Canvas& c, const PointChartPicture& p) {
  UseVowelPictureDefaults(c);
  const int bottom = std::min(p.client_height, kChartBottomLimit);
  const bool bark = p.coordinates == vowel::Coordinates::kRelativeBark;
  c.Rectangle(kFrameLeft, kFrameTop, kFrameRight, p.client_height + 10);
  c.TextOut(kTitleX, 199, kChartTitle);
  if (bark) {
    c.TextOut(368, 239, kBarkTitle);
  } else {
    c.TextOut(kTitleX, 239, kHertzTitle);
  }
  Line(c, kAxisX, kAxisY, kAxisX, bottom);
  Line(c, 600, kAxisY, 40, kAxisY);

  if (!bark) {
    // A step of 50 pixels is 200 Hz at 4 Hz per pixel. With the bottom at 650 the last tick is at
    // y = 620 (k = 8), labelled 1800.
    for (int k = 0, y = kHertzTickStart; y < bottom; ++k, y += kHertzTickStep) {
      Line(c, kAxisX, y, kAxisX + kTickLength, y);
      c.TextOut(kAxisX + kTickLength, y - 8, Format("%d", kHertzLabelStart + kHertzLabelStep * k));
    }
    // The ticks go through the same mapping as the points, so both stay aligned if its constants
    // change. F1 has no influence on x, and F3 = 0 suppresses the F3 mark.
    for (int f : {500, 1000, 2000}) {
      const int x = vowel::HertzPosition(300, f, 0).x;
      Line(c, x, kAxisY, x, kAxisY - kTickLength);
      c.TextOut(x - 16, 182, Format("%d", f));
    }
    for (int f : {1500, 3000, 6000}) {
      const int x = F3MarkX(f);
      Line(c, x, kAxisY, x, kAxisY - kTickLength);
      c.TextOut(x - 16, 182, Format("%d", f));
    }
    c.TextOut(325, p.client_height - 6, "F1");
    c.TextOut(30, 182, "F2");
    c.TextOut(610, 182, "F3");
  } else {
    for (int k = 0, y = kAxisY; y < bottom; ++k, y += kBarkTickStep) {
      Line(c, kAxisX, y, kAxisX + kTickLength, y);
      // B1 = B0 lies one step below the axis, at y = 240, hence the label k − 1. The tick on the
      // axis itself would be −1 and stays without a number.
      if (k >= 1) c.TextOut(325, y - 8, Format("%d", k - 1));
    }
    for (int k = 1; k <= kBarkTicksX; ++k) {
      // One Bark is 25 pixels to the left of x = 330, so k = 1 falls at 305 and k = 11 at 55. The
      // eleventh tick has no number.
      const int x = 305 - 25 * (k - 1);
      Line(c, x, kAxisY, x, kAxisY - kTickLength);
      if (k <= 10) c.TextOut(x - 3, 181, Format("%d", k));
    }
    c.TextOut(325, p.client_height, "B1-B0");
    c.TextOut(20, 181, "B2-B1");
  }

  c.SelectPen(PenStyle::kSolid, 1, kVowelPointRed);
  for (const vowel::ChartPoint& point : p.points) {
    DrawVowelMarker(c, point.shape, point.x, point.y);
    // The test matches the one in HertzPosition, so a mark appears only where the mapping defines
    // one. The mark's x is computed from F3 here, not taken from the stored x3.
    if (!bark && point.f3 > point.f2) DrawVowelMarker(c, point.shape, F3MarkX(point.f3), point.y);
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);

  if (bark && p.bark_definition) {
    c.TextOut(kTitleX, 240, kBarkDefinition);
    c.TextOut(kTitleX, 270, kBarkTerms);
    c.TextOut(kTitleX, 300, Format(kBarkReferenceFormat, p.reference_f0));
  }
}

void DrawConnectionLines(Canvas& c, std::span<const vowel::ChartPoint> points) {
  c.SelectPen(PenStyle::kSolid, 1, kConnectionGreen);
  for (const vowel::ChartPoint& p : points) {
    if (!p.HasF3Mark()) continue;
    c.MoveTo(p.x, p.y);
    // The midpoint uses integer division: x = 200 and x3 = 480 meet at 340, 16 pixels below both
    // marks, which gives a flat V.
    c.LineTo((p.x + p.x3) / 2, p.y + kConnectionDrop);
    c.LineTo(p.x3, p.y);
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawMeanVowels(Canvas& c, std::span<const vowel::MeanVowelMark> marks) {
  c.SelectFont(kLabelFontHeight, 0, kIpaFontFace);
  // Opaque text would paint its background over the crosses and points beneath the label.
  c.SetBkMode(BkMode::kTransparent);
  for (const vowel::MeanVowelMark& m : marks) {
    DrawVowelMarker(c, vowel::MarkerShape::kCross, m.x, m.y);
    c.TextOut(m.x - 3, m.y + 3, m.label);
  }
  // Mode and font return to fixed values, not to those found on entry.
  c.SetBkMode(BkMode::kOpaque);
  c.SelectFont(kFontHeight, 0, kFontFace);
}

void DrawGroupPlotFrame(Canvas& c) {
  UseVowelPictureDefaults(c);
  c.Rectangle(690, 310, 910, 530);
  c.TextOut(880, 290, "B2Min");
  c.TextOut(680, 290, "B2Max");
  c.TextOut(916, 315, "B1Min");
  c.TextOut(916, 510, "B1Max");
  c.TextOut(690, 550, "用相对Bark坐标画元音组位置图");
  c.SelectPen(PenStyle::kSolid, 1, kGroupFrameYellow);
  // The fifth point repeats the first to close the inner frame, which lies 10 pixels inside the
  // outer rectangle. B2 grows to the left and B1 downwards, as the corner labels show.
  c.Polyline({{900, 520}, {900, 320}, {700, 320}, {700, 520}, {900, 520}});
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawGroupPlotPoints(Canvas& c, std::span<const vowel::GroupSummary> groups,
                         std::span<const vowel::GroupPlotPoint> points, bool with_names) {
  c.SelectPen(PenStyle::kSolid, 1, kVowelPointRed);
  c.SelectFont(kFontHeight, 0, kFontFace);
  for (size_t g = 0; g < points.size(); ++g) {
    DrawVowelMarker(c, vowel::MarkerShape::kDiamond, points[g].x, points[g].y);
    // Names are matched to points by index, so both lists must be in the same order. A point
    // beyond the end of groups still gets its diamond, but no name.
    if (with_names && g < groups.size()) c.TextOut(points[g].x + 6, points[g].y - 8, groups[g].name);
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

}  // namespace voxtrel
