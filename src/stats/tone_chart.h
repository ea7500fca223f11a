#pragma once
// The geometry of the tone-pattern chart (the contours of all tone patterns of a group file, long
// syllables in the left panel, short ones in the right) and of the group-mean plots, as points in the
// statistics window's client coordinates. The drawing (views/tone_charts.h) only strokes what is here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/tone_scale.h"
#include "stats/tone_stats.h"

namespace voxtrel::stats {

inline constexpr int kChartBase = 205;           // y of the chart's base line
inline constexpr int kChartLeft = 40;            // x of the long panel
inline constexpr int kChartShortLeft = 160;      // x of the short panel (and the long panel's right edge)
inline constexpr int kChartShortRight = 220;
inline constexpr int kChartTop = 30;
inline constexpr int kLongContourPoints = 121;   // x = 40 … 160, the whole panel
inline constexpr int kShortContourPoints = 61;   // x = 160 … 220
inline constexpr double kChartPixelsPerDegree = 35.0;
inline constexpr double kChartFiveDegreePixels = 175.0;
inline constexpr double kSemitonePixels = 8.5;   // per semitone
inline constexpr double kChartHiMargin = 1.02;   // the extremes of the chart lie a little outside the data
inline constexpr double kChartLoMargin = 0.98;
inline constexpr int kSemitoneGridLines = 8;
inline constexpr int kSemitoneGridStep = 25;     // pixels, three semitones

inline constexpr char kNoPatternsMessage[] = "没有格局数据！";
inline constexpr char kChartNarrowMessage[] = "最高，最低频率相差太少，不能画五度格局图";
inline constexpr char kGroupNarrowMessage[] = "最高，最低频率相差太小，数据不足，不能画五度图！";

struct ChartPoint {
  int x = 0, y = 0;
};
// A contour as pen-down runs: a value without pitch breaks the line.
using ChartRuns = std::vector<std::vector<ChartPoint>>;

struct ToneGridLine {
  int y = 0;
  int label = 0;  // band number or semitones above 64 Hz
};

struct PatternCurve {
  int pattern = 0;  // 1-based
  bool short_syllable = false;
  uint8_t red = 0, green = 0, blue = 0;
  ChartRuns runs;
};

struct ToneChart {
  bool five_degree = true;  // the coordinates shown: the file's, flipped by the switch
  bool short_panel = false;
  int lo = 0, hi_long = 0, hi_short = 0, top = 0;
  std::vector<ToneGridLine> grid;  // five-degree: y = 170 … 30 labelled 1 … 5; semitone: 205 − 25k
  std::vector<PatternCurve> curves;
};

struct ToneChartResult {
  std::optional<ToneChart> chart;
  std::string refusal;
};
// The chart of a group file; `swap` shows the other coordinates (CoordSwap). Refused without patterns
// (K not in 1 … G) and, in five-degree coordinates, when HiLong/Lo < 1.5.
ToneChartResult ToneChartOf(const BinFile& bin, bool swap);

// Pixel height above the base line: five-degree trunc(log10(F/Lo)·full/log10(Hi/Lo)), semitone
// trunc(39.86·log10(F/Lo)·8.5). Nothing for F ≤ 0.
std::optional<int> FiveDegreePixels(double f, double lo, double hi, double full = kChartFiveDegreePixels);
std::optional<int> SemitonePixels(double f, double lo);
// Semitone grid: lines at 205 − 25k labelled trunc(39.86·log10(Lo/64) + 3k), k = 0 … 7.
std::vector<ToneGridLine> SemitoneGrid(double lo);
std::vector<ToneGridLine> FiveDegreeGrid();

// Points of one syllable position in a group plot: n = trunc(3·duration/10) points from x0, one per pixel.
inline int GroupPlotPoints(int duration_ms) { return duration_ms > 0 ? 3 * duration_ms / 10 : 0; }
inline constexpr int kGroupPlotGap = 20;

// The group just built, in hertz: 35·log2(F/64) + 35 pixels above 205, positions side by side from x = 40.
ChartRuns GroupHertzRuns(const std::array<PositionMean, kMaxUnit>& means, int unit);
// The group-average plot of one group from x0 (five-degree with Lo, Hi, or semitones above Lo), limited
// to 0 … 175 pixels. `width` receives the plot's total width.
ChartRuns GroupAverageRuns(const GroupRecord& group, bool five_degree, double lo, double hi, int x0, int& width);
// The group-average plot of command 40037 for a group of the file: its index and the extremes Lo =
// trunc(0.98 · lowest), Hi = trunc(1.02 · highest) of the header; refused for a group the file lacks and,
// in five-degree coordinates, for Hi/Lo < 1.5 (kGroupNarrowMessage) as the other displays are.
struct GroupAverageSetup {
  std::optional<size_t> group;
  bool five_degree = true;
  double lo = 0, hi = 0;
  std::string refusal;
};
GroupAverageSetup GroupAverageOf(const BinFile& bin, int group_number);

// The plot width of a group: Σ trunc(3·duration/10) plus 20 between positions.
int GroupPlotWidth(const GroupRecord& group);

}  // namespace voxtrel::stats
