/*
 * Paints the frame window's pictures from values already computed, at fixed pixel positions. Each
 * drawing function calls Prepare first, so it does not depend on the pen, font or colours left by
 * the one before. The frame-parameter and two-frame displays clear the window themselves. The
 * long-term average pictures build on each other: the progress display repaints its own box, the
 * buttons are added below it, DrawLtaComparisonFrame clears everything and draws the current
 * curve, and DrawLtaComparison adds to that without clearing.
 */
#include "views/frame_window_drawing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "views/main_bands.h"
#include "views/spectrogram_drawing.h"

namespace voxtrel {
namespace {

constexpr Rgb kCurveRed{200, 0, 0};
constexpr Rgb kAreaGreen{0, 220, 0};
constexpr int kFontHeight = 16;
constexpr const char* kFontFace = "宋体";

void Prepare(Canvas& c) {
  c.SelectFont(kFontHeight, 0, kFontFace);
  // Opaque text paints its own background, so a label written again at the same place replaces the
  // old one.
  c.SetBkMode(BkMode::kOpaque);
  c.SetBkColor(kWhite);
  c.SetTextColor(kBlack);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

std::string Int(const char* format, int v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

void Ticks(Canvas& c, const std::vector<frame::FrameTick>& ticks, int top, int bottom, int label_y) {
  for (const frame::FrameTick& t : ticks) {
    c.MoveTo(t.x, top);
    c.LineTo(t.x, bottom);
    // The label starts 9 pixels left of its tick, which leaves the mark itself uncovered at its
    // upper part.
    c.TextOut(t.x - 9, label_y, Int("%1d", t.label));
  }
}

// The LTA frames: (x, 20)–(x + 256, 150) white with the frequency ticks.
void LtaFrame(Canvas& c, int x, int32_t rate, const char* f_label, int f_label_x) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  // The filled box erases the curve inside it, so a curve has to be plotted after this call.
  c.Rectangle(x, 20, x + 256, 150);
  // The highest label is half the rate in whole kHz, rounded down: 16000 gives 8 and 11025 gives
  // 5.
  Ticks(c, frame::KhzTicks(x, rate / 2000, rate), 145, 154, 142);
  c.TextOut(f_label_x, 142, f_label);
}

}  // namespace

void DrawFrameParameters(Canvas& c, const frame::FrameParameters& f, int32_t rate) {
  Prepare(c);
  c.FillRect(0, 0, c.width(), c.height(), kWhite);
  // With nothing to show, the window is left blank rather than keeping the previous frame.
  if (!f.shown) return;
  c.SelectPen(PenStyle::kSolid, 1, kCurveRed);
  PlotSpectrumCurve(c, frame::kFrameParamsOriginX, frame::kFrameParamsBaseY, f.narrow_band);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  // Plotted second, so the black LPC curve stays visible where it crosses the red narrow-band one.
  PlotSpectrumCurve(c, frame::kFrameParamsOriginX, frame::kFrameParamsBaseY, f.lpc);
  c.MoveTo(300, 129);
  c.LineTo(300, 29);
  c.MoveTo(556, 129);
  c.LineTo(556, 39);
  // The grid lines are 30 pixels apart. The two level labels below, at y = 118 and 28, each sit 11
  // above the line they name, 129 and 39.
  for (int y : {129, 99, 69, 39}) {
    c.MoveTo(300, y);
    c.LineTo(556, y);
  }
  Ticks(c, f.ticks, 125, 134, 122);
  c.TextOut(325, 15, frame::kFrameParamsLegend);
  c.TextOut(560, 115, "F(KHz)");
  c.TextOut(275, 12, "P(db)");
  c.TextOut(280, 118, Int("%2d", f.db_label_bottom));
  c.TextOut(280, 28, Int("%2d", f.db_label_top));
  c.TextOut(25, 18, frame::FrameParametersHeadline(f));
  c.TextOut(25, 36, "共振峰:");
  c.TextOut(50, 150, frame::FramePositionText(f, rate));
  // The count is also held to kMaxFormants, the limit used for the frequency and bandwidth
  // entries. Rows are 16 pixels apart, the first level with the caption at y = 36.
  for (int i = 0; i < f.formants.count && i < kMaxFormants; ++i) {
    const int y = 36 + 16 * i;
    c.TextOut(90, y, frame::FormantText(i + 1, f.formants.frequency[static_cast<size_t>(i)]));
    c.TextOut(180, y, frame::BandwidthText(i + 1, f.formants.bandwidth[static_cast<size_t>(i)]));
  }
}

void DrawTwoFrames(Canvas& c, const frame::TwoFrames& t, bool voiced) {
  Prepare(c);
  c.FillRect(0, 0, c.width(), c.height(), kWhite);
  const int w = t.width;
  c.SelectBrush(kWhite);
  c.Rectangle(99, 32, w + 101, 152);
  c.SelectPen(PenStyle::kSolid, 1, kAreaGreen);
  // One vertical line per column makes frame a a filled area; a value of 40.7 reaches y = 151 - 40
  // = 111. Both a and b must hold at least w values.
  for (int i = 0; i < w; ++i) {
    c.MoveTo(100 + i, 150);
    c.LineTo(100 + i, 151 - static_cast<int>(std::trunc(t.a[static_cast<size_t>(i)])));
  }
  c.SelectPen(PenStyle::kSolid, 1, kCurveRed);
  std::vector<Point> line;
  // Frame b uses the same x and y scale as the area and is drawn after it, so the two can be
  // compared directly.
  for (int i = 0; i < w; ++i) line.push_back({100 + i, 151 - static_cast<int>(std::trunc(t.b[static_cast<size_t>(i)]))});
  if (!line.empty()) c.Polyline(line);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  Ticks(c, t.ticks, 110, 150, 138);
  c.TextOut(35, 60, "帧谱图");
  c.TextOut(42, 82, "对比");
  c.TextOut(60, 10, frame::kTwoFrameLegend);
  c.TextOut(w + 105, 135, "F(KHz)");
  c.TextOut(64, 30, "P(db)");
  c.TextOut(voiced ? 340 : 440, 40, frame::TwoFrameTimesText(t));
  // Formant rows are written just for voiced frames; otherwise the times stand alone, 100 pixels
  // further right.
  if (voiced) {
    c.TextOut(340, 60, frame::kTwoFrameFormantHeader);
    c.TextOut(340, 80, frame::TwoFrameFormantRow(true, t));
    c.TextOut(340, 100, frame::TwoFrameFormantRow(false, t));
  }
}

void DrawLtaProgress(Canvas& c, const frame::LtaSpectrum& running, double seconds, int32_t rate) {
  Prepare(c);
  // Repainting the box removes the previous running curve. The rest of the window is not cleared,
  // so the texts rely on their opaque background to replace the older time.
  LtaFrame(c, 100, rate, "F(KHz)", 350);
  for (int y : {109, 69}) {
    c.MoveTo(96, y);
    c.LineTo(104, y);
  }
  char t[32];
  std::snprintf(t, sizeof t, "T=%.1lf", seconds);
  c.TextOut(25, 50, "LTA 谱");
  c.TextOut(25, 80, t);
  c.TextOut(65, 15, "P(db)");
  c.SelectPen(PenStyle::kSolid, 1, kCurveRed);
  PlotSpectrumCurve(c, 100, 150, running);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawLtaButtons(Canvas& c) {
  Prepare(c);
  DrawCaptionBox(c, 100, 175, 210, frame::kLtaSaveButton);
  DrawCaptionBox(c, 400, 175, 490, frame::kLtaCompareButton);
}

// The x limits repeat those given to DrawCaptionBox above and have to change with them. The side
// edges do not count: (100, 180) misses and (101, 180) hits.
bool InLtaSaveButton(int x, int y) { return y >= 175 && y < 200 && x > 100 && x < 210; }
bool InLtaCompareButton(int x, int y) { return y >= 175 && y < 200 && x > 400 && x < 490; }

void DrawLtaComparisonFrame(Canvas& c, const frame::LtaSpectrum& current, int32_t rate) {
  Prepare(c);
  // Clears the buttons and the progress display too, so this must run before DrawLtaComparison,
  // not after it.
  c.FillRect(0, 0, c.width(), c.height(), kWhite);
  LtaFrame(c, 100, rate, "F", 360);
  for (int y : {109, 69}) {
    c.MoveTo(96, y);
    c.LineTo(104, y);
  }
  c.TextOut(25, 40, "LTA 谱");
  c.TextOut(30, 60, "比较");
  c.TextOut(25, 90, "红色是");
  c.TextOut(25, 110, "前一个");
  c.TextOut(65, 15, "P(db)");
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  PlotSpectrumCurve(c, 100, 150, current);
}

void DrawLtaComparison(Canvas& c, const frame::LtaSpectrum& loaded, const frame::LtaComparison& d, int32_t rate) {
  Prepare(c);
  c.SelectPen(PenStyle::kSolid, 1, kCurveRed);
  // Same origin and base as the current curve in DrawLtaComparisonFrame, so red and black share
  // one scale in the left box.
  PlotSpectrumCurve(c, 100, 150, loaded);
  LtaFrame(c, 380, rate, "F", 638);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  // The difference is plotted from y = 80, inside the box, instead of from its bottom at 150,
  // since it can take either sign; the line drawn next at that height marks zero.
  PlotSpectrumCurve(c, 380, 80, d.difference);
  c.MoveTo(380, 80);
  c.LineTo(636, 80);
  c.TextOut(660, 40, "谱的差图");
  c.TextOut(640, 60, "（归一为0均值）");
  c.TextOut(640, 90, frame::LtaRmsText(d));
  c.TextOut(640, 110, frame::LtaLargestText(d));
  c.TextOut(660, 130, frame::LtaWhereText(d));
}

}  // namespace voxtrel
