#pragma once
// Drawing of the statistics window's displays on a Canvas, from values computed in the stats layer: the
// tone-pattern chart, the mean pitch of a group just built (hertz), the average of one group beside the
// earlier ones, the pitch of a segment on the five-degree scale, and the duration bar chart. Client
// coordinates of the window; each draws on a white client area it clears itself (except the group
// average, which may continue an earlier picture).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "stats/duration_stats.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"

namespace voxtrel {

// The client area of the statistics window (DIALOGG): room for the chart, its notes and the scroll strip.
inline constexpr int kStatsWindowWidth = 640;
inline constexpr int kStatsWindowHeight = 300;

// Display 3: grid and labels of the shown coordinates, the long panel (40 … 160) and, with short
// patterns, the short panel (160 … 220), each pattern in its own colour with a 2-pixel pen.
void DrawToneChart(Canvas& canvas, const stats::ToneChart& chart);

// Display 4: the group just built, 35 pixels per octave above 64 Hz, positions side by side.
void DrawGroupPitch(Canvas& canvas, const std::array<stats::PositionMean, stats::kMaxUnit>& means, int unit);

// Display 5: one group's average from x0 (40 clears the area and labels the grid); returns x1, where the
// next group starts (PlotX).
struct GroupAverageInput {
  const stats::GroupRecord* group = nullptr;
  bool five_degree = true;
  double lo = 0, hi = 0;  // trunc(0.98 · lowest), trunc(1.02 · highest) of the file
  int x0 = stats::kChartLeft;
};
int DrawGroupAverage(Canvas& canvas, const GroupAverageInput& in);

// Display 1: the F0 of the segment's columns on the five-degree scale (30 pixels per degree) with the
// scroll strip. Nothing but the refusal text is drawn when Hi/Lo < 1.5.
struct SegmentPlot {
  std::vector<int> f0;  // Hz per column c0 … c1, 0 = none
  int lo = 0, hi = 0;
  int offset = 0;          // first column shown, from c0
  int thumb_position = 0;  // pixels from the track's left
  int thumb_length = 0;
};
// The plot of the segment's periods: F = trunc(rate/period) for periods above 5 samples; Hi, Lo their
// extremes; the thumb for a plot `width` − 40 pixels wide.
SegmentPlot SegmentPlotOf(const std::vector<float>& periods, int32_t sample_rate, int width);
// A click in the scroll strip: moves to the last or the first page; true when the plot changed.
bool ScrollSegmentPlot(SegmentPlot& plot, int x, int y, int width);
void DrawSegmentFiveDegree(Canvas& canvas, const SegmentPlot& plot);

// The duration bar chart of the last report.
void DrawDurationChart(Canvas& canvas, const stats::DurationReportResult& report);

}  // namespace voxtrel
