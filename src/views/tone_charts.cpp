/*
 * Turns computed tone, pitch and duration results into pictures of the statistics window, using a
 * few shared helpers for text setup, frames, grids and curves. Most displays clear the canvas,
 * draw frame and grid, then put the coloured data on top. Group averages are chained instead: each
 * call returns the x where the next group begins. The segment display works on a SegmentPlot that
 * is built once, changed by clicks in the scroll strip and then drawn again, all with the same
 * window width.
 */
#include "views/tone_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "views/main_bands.h"

namespace voxtrel {

using namespace stats;

namespace {
constexpr int kTextHeight = 14;  // pixels, the window's "宋体"
constexpr Rgb kGroupHertzRed{200, 0, 0};
constexpr Rgb kGroupAverageRed{255, 0, 0};
constexpr Rgb kDurationGreen{0, 128, 0};
constexpr int kSegmentBase = 170;
constexpr double kSegmentFiveDegreePixels = 150.0;
constexpr int kSegmentMinPeriod = 5;  // samples: shorter periods are no pitch
constexpr int kHatchStep = 8;         // the diagonal cross hatch of a GDI brush

void Begin(Canvas& c) {
  c.SelectFont(kTextHeight, 0, "宋体");
  c.SetBkMode(BkMode::kTransparent);
  c.SetTextColor(kBlack);
}

void Clear(Canvas& c) { c.FillRect(0, 0, c.width(), c.height(), kWhite); }

std::string Format(const char* format, int v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// The null brush keeps whatever is already inside the rectangle. The black pen stays selected
// afterwards, and callers that draw lines straight after a frame rely on it.
void Frame(Canvas& c, int l, int t, int r, int b) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectNullBrush();
  c.Rectangle(l, t, r, b);
}

void HLine(Canvas& c, int x0, int x1, int y) {
  c.MoveTo(x0, y);
  c.LineTo(x1, y);
}

// Runs are not joined to each other, so gaps in a curve stay open. A run of one point still shows
// as a short dash of the pen.
void Stroke(Canvas& c, const ChartRuns& runs) {
  for (const auto& run : runs) {
    if (run.empty()) continue;
    c.MoveTo(run.front().x, run.front().y);
    for (size_t i = 1; i < run.size(); ++i) c.LineTo(run[i].x, run[i].y);
    c.LineTo(run.back().x + 1, run.back().y);  // the last point too (a line leaves out its end)
  }
}

void Grid(Canvas& c, bool five_degree, const std::vector<ToneGridLine>& grid, int x0, int x1, bool labels) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  for (const ToneGridLine& g : grid) {
    HLine(c, x0, x1, g.y);
    if (!labels) continue;
    // A five-degree label goes below its line, inside the band that the line closes at the top; a
    // semitone label is centred on the line itself.
    if (five_degree) c.TextOut(30, g.y + 14, Format("%d", g.label));
    else c.TextOut(22, g.y - 8, Format("%2d", g.label));
  }
}
}  // namespace

void DrawToneChart(Canvas& c, const ToneChart& chart) {
  Begin(c);
  Clear(c);
  Frame(c, kChartLeft, kChartTop, kChartShortLeft, kChartBase + 1);
  if (chart.short_panel) Frame(c, kChartShortLeft, kChartTop, kChartShortRight, kChartBase);
  const int right = chart.short_panel ? kChartShortRight : kChartShortLeft;
  Grid(c, chart.five_degree, chart.grid, kChartLeft, right, true);
  c.TextOut(30, 10, "格局曲线：");
  c.TextOut(100, 10, chart.five_degree ? "各声调的五度值" : "各声调的半音调值");
  if (chart.short_panel) {
    c.TextOut(225, 90, "短");
    c.TextOut(225, 110, "音");
  }
  for (const PatternCurve& p : chart.curves) {
    c.SelectPen(PenStyle::kSolid, 2, Rgb{p.red, p.green, p.blue});
    Stroke(c, p.runs);
  }
}

void DrawGroupPitch(Canvas& c, const std::array<PositionMean, kMaxUnit>& means, int unit) {
  Begin(c);
  Clear(c);
  const int w = c.width();
  Frame(c, kChartLeft, kChartTop, w - 40, kChartBase + 1);
  const int hz[] = {64, 128, 256, 512};
  for (int i = 0; i < 4; ++i) {
    // One octave is 35 pixels: 64 Hz lies at y = 170, 128 at 135, 256 at 100 and 512 at 65.
    const int y = 170 - 35 * i;
    HLine(c, kChartLeft, w - 40, y);
    c.TextOut(10, y - 8, Format("%3d", hz[i]));
  }
  c.TextOut(40, 10, "本组平均音高图");
  c.TextOut(10, 24, " Hz");
  c.SelectPen(PenStyle::kSolid, 2, kGroupHertzRed);
  Stroke(c, GroupHertzRuns(means, unit));
}

int DrawGroupAverage(Canvas& c, const GroupAverageInput& in) {
  Begin(c);
  if (in.group == nullptr) return in.x0;
  const int x0 = in.x0;
  // Only the first group, at kChartLeft, clears the canvas and labels the grid; later groups must
  // leave the earlier ones standing.
  if (x0 == kChartLeft) Clear(c);
  int width = 0;
  // Has to come before the grid and the side lines, because it supplies the width that fixes x1.
  const ChartRuns runs = GroupAverageRuns(*in.group, in.five_degree, in.lo, in.hi, x0, width);
  const int x1 = x0 + width;
  c.TextOut(45, 10, in.five_degree ? "下面是组平均结果（五度坐标）" : "下面是组平均结果（半音调坐标）");
  Grid(c, in.five_degree, in.five_degree ? FiveDegreeGrid() : SemitoneGrid(in.lo), x0, x1, x0 == kChartLeft);
  c.TextOut(x0 + 5, 208, Format("第 %d 组", in.group->number));
  if (in.five_degree) {
    c.TextOut(40, 235, "分组图的五度值可能和格局图中同一个组的五度值有些差异，");
    c.TextOut(40, 260, "因为所采用的计算五度值的最高/最低 F0 可能不同（语料范围等可能不同）。");
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  HLine(c, x0, x1, kChartBase);
  c.MoveTo(x0, kChartBase);
  c.LineTo(x0, kChartTop);
  c.MoveTo(x1, kChartBase);
  c.LineTo(x1, kChartTop);
  c.SelectPen(PenStyle::kSolid, 2, kGroupAverageRed);
  Stroke(c, runs);
  return x1;
}

SegmentPlot SegmentPlotOf(const std::vector<float>& periods, int32_t sample_rate, int width) {
  SegmentPlot p;
  // Start values that the first voiced column replaces. With no voiced column they remain, leaving
  // lo above hi.
  int hi = 0, lo = 10000;
  for (float period : periods) {
    // A period of exactly 5 also counts as no pitch. At 11025 Hz a period of 100 samples gives
    // 110.25, stored as 110.
    const int f = period > kSegmentMinPeriod ? static_cast<int>(sample_rate / static_cast<double>(period)) : 0;
    p.f0.push_back(f);
    if (f > 0) {
      hi = std::max(hi, f);
      lo = std::min(lo, f);
    }
  }
  p.hi = hi;
  p.lo = lo;
  const int span = static_cast<int>(periods.size()) - 1;
  const int plot = width - 40;
  // The thumb takes the same share of the track as the visible part takes of the segment. For
  // width 640 and span 1200 it is 580 · 600 / 1200 = 290 pixels; a segment that fits gets the full
  // 580.
  p.thumb_length = span > plot ? (width - 60) * plot / span : width - 60;
  return p;
}

// There are only two positions, first page and last page. A segment that fits the plot never
// scrolls, and clicks outside the strip's rows 170 to 189 are ignored. The width must be the one
// given to SegmentPlotOf, since thumb_length was derived from it.
bool ScrollSegmentPlot(SegmentPlot& p, int x, int y, int width) {
  const int span = static_cast<int>(p.f0.size()) - 1;
  if (span <= width - 40 || y < 170 || y >= 190) return false;
  if (p.offset == 0 && x > p.thumb_length + 30 && x < width - 30) {
    // Converts the thumb's free travel back to columns: with width 640, span 1200 and thumb 290,
    // the offset is 290 · 1200 / 580 = 600, so columns 600 to 1200 fill the plot exactly.
    p.offset = (width - p.thumb_length - 60) * span / (width - 60);
    p.thumb_position = width - p.thumb_length - 60;
    return true;
  }
  if (p.offset != 0 && x > 30 && x < width - p.thumb_length + 30) {
    p.offset = 0;
    p.thumb_position = 0;
    return true;
  }
  return false;
}

void DrawSegmentFiveDegree(Canvas& c, const SegmentPlot& p) {
  Begin(c);
  Clear(c);
  const int w = c.width();
  if (!FiveDegreeRangeOk(p.lo, p.hi)) {
    return;  // the window tells "所选段最高，最低频率相差太少，不能画五度格局图"
  }
  Frame(c, 20, 20, w - 20, kSegmentBase);
  for (int band = 1; band <= 5; ++band) {
    const int y = kSegmentBase - 30 * band;
    HLine(c, 20, w - 20, y);
    c.TextOut(6, y + 10, Format("%d", band));
  }
  c.TextOut(2, 4, "五度");
  c.SelectPen(PenStyle::kSolid, 2, Rgb{255, 0, 0});
  bool previous = false;
  for (size_t i = static_cast<size_t>(std::max(0, p.offset)); i < p.f0.size(); ++i) {
    const int x = 20 + static_cast<int>(i) - p.offset;
    // Stops at the right edge of the frame; the first page of a long segment has more columns than
    // fit.
    if (x - 20 > w - 40) break;
    const std::optional<int> v = FiveDegreePixels(p.f0[i], p.lo, p.hi, kSegmentFiveDegreePixels);
    // A column without a value breaks the curve, and the next valid one starts with MoveTo so that
    // no line bridges the gap.
    if (!v) {
      previous = false;
      continue;
    }
    const int y = kSegmentBase - *v;
    if (previous) c.LineTo(x, y);
    else c.MoveTo(x, y);
    previous = true;
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  Frame(c, 20, 169, w - 20, 191);
  DrawBevelBox(c, 20, 169, 31);
  DrawBevelBox(c, w - 31, 169, w - 20);
  // Thumb positions count from x = 30, the same origin that the click test in ScrollSegmentPlot
  // uses.
  DrawBevelBox(c, p.thumb_position + 30, 169, p.thumb_position + 30 + p.thumb_length);
  if (static_cast<int>(p.f0.size()) - 1 > w - 40) c.TextOut(150, 200, "单击水平滑动条的左、右边空白处移动显示的区域");
}

void DrawDurationChart(Canvas& c, const DurationReportResult& r) {
  Begin(c);
  const int w = c.width();
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  c.Rectangle(0, 0, w, c.height());
  Frame(c, 30, 45, w - 20, 205);
  // With negative groups the zero line moves up to the lowest grid step, leaving room for bars
  // that hang below it.
  const int y0 = r.negative_groups ? 173 : 204;
  // Keeps the divisor of the bar heights above zero.
  const int scale = std::max(1, r.scale);
  for (size_t g = 0; g < r.means.size(); ++g) {
    const int left = 40 * static_cast<int>(g) + 40;
    if (left + 13 > w - 20) break;
    // About 32 pixels stand for 100 · scale ms, matching the spacing of the grid steps. A mean of
    // 250 at scale 1 gives h = 80 and, from y0 = 204, a bar top at 123.
    const int h = static_cast<int>(r.means[g] / (scale * 3.12));
    const int y = std::clamp(y0 - h - 1, 35, 225);
    // A negative mean puts y below y0, so the ends are ordered before the loops and the outline
    // use them.
    const int top = std::min(y, y0), bottom = std::max(y, y0);
    for (int py = top; py < bottom; ++py) {
      for (int px = left; px < left + 24; ++px) {
        // The hatch follows canvas coordinates, so it lines up from bar to bar. Adding 1024, a
        // multiple of 8, does not shift the pattern.
        if ((px + py) % kHatchStep == 0 || (px - py + 1024) % kHatchStep == 0) c.SetPixel(px, py, kDurationGreen);
      }
    }
    c.SelectPen(PenStyle::kSolid, 1, kDurationGreen);
    c.SelectNullBrush();
    c.Rectangle(left, top, left + 24, bottom);
  }
  for (size_t g = 0; g < r.labels.size(); ++g) c.TextOut(40 * static_cast<int>(g) + 40, 25, r.labels[g]);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  const int steps[] = {173, 141, 109, 77};
  for (int i = 0; i < 4; ++i) {
    HLine(c, 30, w - 20, steps[i]);
    // With negative groups the lowest step is the zero line, so at scale 1 the labels run 0 to 300
    // instead of 100 to 400.
    const int value = 100 * scale * (r.negative_groups ? i : i + 1);
    c.TextOut(5, steps[i] - 8, Format("%3d", value));  // the whole number, also past 999
  }
  c.TextOut(8, 36, "ms");
  c.TextOut(200, 5, "音长统计结果");
}

}  // namespace voxtrel
