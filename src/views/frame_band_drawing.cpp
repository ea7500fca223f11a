/*
 * Draws frame analyses into the lower band, each function first painting a white box that covers
 * what stood there. Only then come axes, labels and data, so the order within a function matters.
 * The glottal curve is scaled to its own peak, while the consonant pictures use fixed pixel scales
 * measured from the `top` they are given. Pens and brushes stay selected on the canvas, so each
 * function selects its own before drawing.
 */
#include "views/frame_band_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace voxtrel {
namespace {

constexpr Rgb kAxisGreen{0, 128, 0};
constexpr Rgb kPointRed{200, 0, 0};
constexpr int kGlottalBandTop = 270;
constexpr double kGlottalFill = 0.6;

void Text(Canvas& c) {
  c.SelectFont(16, 0, "宋体");
  c.SetBkMode(BkMode::kOpaque);
  c.SetBkColor(kWhite);
  c.SetTextColor(kBlack);
}

}  // namespace

void DrawGlottalWave(Canvas& c, std::span<const double> v, int n, int s, int32_t client_width, int client_height) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  c.Rectangle(19, kGlottalBandTop, client_width + 1, client_height);
  const int half = (client_height - kGlottalBandTop) / 2;
  const int mid = kGlottalBandTop + half;
  c.SelectPen(PenStyle::kSolid, 1, kAxisGreen);
  c.MoveTo(20, mid);
  c.LineTo(client_width, mid);
  // The window is cut at the end of v; s itself must not be negative, as it is used as an index.
  const int end = std::min<int>(s + n, static_cast<int>(v.size()));
  double m = 0.0;
  for (int k = s; k < end; ++k) m = std::max(m, std::fabs(v[static_cast<size_t>(k)]));
  // A silent or empty window keeps just the box and the axis, which also avoids dividing by a zero
  // peak.
  if (!(m > 0.0) || s >= end) return;
  // With client_height 470, half is 100 and mid 370, so a peak of +m is drawn 60 pixels higher, at
  // y = 310.
  const double scale = kGlottalFill * half / m;
  c.MoveTo(21, mid - static_cast<int>(std::trunc(scale * v[static_cast<size_t>(s)])));
  for (int k = s + 1; k < end; ++k) c.LineTo(21 + k - s, static_cast<int>(std::trunc(mid - scale * v[static_cast<size_t>(k)])));
}

void DrawConsonantFrame(Canvas& c, const frame::ConsonantFrame& f, int top, int32_t client_width, int client_height) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  c.Rectangle(19, top + 10, client_width + 1, client_height);
  Text(c);
  c.TextOut(40, top + 15, frame::ConsonantFrameText(f));
  c.TextOut(40, top + 35, "Band energy strengths graph (Band No. 2--24):");
  c.MoveTo(50, top + 150);
  c.LineTo(50, top + 80);
  c.MoveTo(50, top + 150);
  c.LineTo(290, top + 150);
  const auto heights = frame::ConsonantBarHeights(f);
  for (int j = kFirstBand; j <= kLastBand; ++j) {
    // Bars are 10 pixels wide and touch: band 2 starts at x = 50 and band 24 at 270, inside the
    // axis that ends at 290. heights is indexed by the band number itself.
    const int x = 50 + 10 * (j - 2);
    c.Rectangle(x, top + 150 - heights[static_cast<size_t>(j)], x + 10, top + 150);
  }
}

void DrawConsonantSegment(Canvas& c, std::span<const frame::ConsonantPoint> points, int top, int32_t client_width,
                          int client_height) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  // The box starts 150 above `top`, because the vertical axis needs 330 pixels, from top - 130 to
  // top + 200.
  c.Rectangle(19, top - 150, client_width + 1, client_height);
  Text(c);
  c.MoveTo(50, top + 200);
  c.LineTo(50, top - 130);
  c.MoveTo(50, top + 200);
  c.LineTo(530, top + 200);
  c.TextOut(62, top - 146, "Dispersion");
  c.TextOut(550, top + 184, "Gravity");
  for (int k = 1; k <= 8; ++k) {
    const int y = top + 200 - 40 * k;
    c.MoveTo(50, y);
    c.LineTo(60, y);
    c.TextOut(52, y - 16, std::to_string(k));
  }
  for (int g = 2; g <= 24; g += 2) {
    // The tick scale of 20 pixels per unit of gravity, and 40 per unit of dispersion above, must
    // match the point formulas below; 24 falls on the axis end at 530.
    const int x = 50 + 20 * g;
    c.MoveTo(x, top + 200);
    c.LineTo(x, top + 195);
    c.TextOut(x + 2, top + 184, std::to_string(g));
  }
  c.SelectPen(PenStyle::kSolid, 1, kPointRed);
  // Without a brush the circles stay hollow, so neighbouring points do not hide each other.
  c.SelectNullBrush();
  for (const frame::ConsonantPoint& p : points) {
    // A point with gravity 10.5 and dispersion 3.25 is centred at x = 50 + 210 = 260 and y = top +
    // 200 - 130 = top + 70.
    const int x = 50 + static_cast<int>(std::trunc(20 * p.gravity));
    const int y = top + 200 - static_cast<int>(std::trunc(40 * p.dispersion));
    c.Ellipse(x - 2, y - 2, x + 2, y + 2);
  }
}

}  // namespace voxtrel
