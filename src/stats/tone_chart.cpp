/*
 * Turns stored contours into runs of pixel points for the pattern chart and the group-mean plots.
 * ToneChartOf first finds the extremes of the patterns, then builds the grid and the curves from
 * those same extremes, so both share one scale. All three plots go through AddContour, which takes
 * the interpolated F0 values and a height function that picks hertz, five-degree or semitone
 * scaling. A height function returns nothing for a value it cannot place, and that becomes a break
 * in the line.
 */
#include "stats/tone_chart.h"

#include <algorithm>
#include <cmath>

namespace voxtrel::stats {

// The negated comparisons also reject NaN. The result is not limited: an F0 below lo gives a
// negative height and one above hi exceeds full. With lo 100, hi 200 and full 175, 150 Hz gives
// 102.
std::optional<int> FiveDegreePixels(double f, double lo, double hi, double full) {
  if (!(f > 0.0) || !(lo > 0.0) || !(hi > lo)) return std::nullopt;
  return static_cast<int>(std::log10(f / lo) * full / std::log10(hi / lo));
}

std::optional<int> SemitonePixels(double f, double lo) {
  if (!(f > 0.0) || !(lo > 0.0)) return std::nullopt;
  return static_cast<int>(kSemitoneFactor * std::log10(f / lo) * kSemitonePixels);
}

std::vector<ToneGridLine> SemitoneGrid(double lo) {
  std::vector<ToneGridLine> grid;
  // Without a usable lo the labels simply start at 0. The fraction of base is kept until after 3k
  // is added: lo = 98 gives a base of about 7.38, so the labels run 7, 10, 13 and so on.
  const double base = lo > 0.0 ? kSemitoneFactor * std::log10(lo / kSemitoneReferenceHz) : 0.0;
  for (int k = 0; k < kSemitoneGridLines; ++k) {
    grid.push_back({kChartBase - kSemitoneGridStep * k, static_cast<int>(std::trunc(base + 3.0 * k))});
  }
  return grid;
}

std::vector<ToneGridLine> FiveDegreeGrid() {
  std::vector<ToneGridLine> grid;
  for (int band = 1; band <= 5; ++band) grid.push_back({kChartBase - static_cast<int>(kChartPixelsPerDegree) * band, band});
  return grid;
}

namespace {
// One contour from x0 over `points` pixels; `height` maps an F0 to pixels above the base, or nothing.
template <typename Height>
void AddContour(ChartRuns& runs, const Contour& a, int points, int x0, Height height) {
  // Starting with the pen up gives each contour its own run, so neighbouring contours in the same
  // list are never joined by a line.
  bool pen_down = false;
  const std::vector<int> values = InterpolateContour(a, points);
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<int> v = height(values[i]);
    if (!v) {
      pen_down = false;
      continue;
    }
    // A run is opened only when there is a point to put in it, so no empty runs are stored and
    // back() on the next line is valid.
    if (!pen_down) runs.emplace_back();
    runs.back().push_back({x0 + static_cast<int>(i), kChartBase - *v});
    pen_down = true;
  }
}
}  // namespace

ToneChartResult ToneChartOf(const BinFile& bin, bool swap) {
  ToneChartResult r;
  const int k_count = bin.pattern_count;
  // This bound must hold before the loops below use k as an index into flags and patterns.
  if (k_count < 1 || k_count > kMaxPatterns || k_count > static_cast<int>(bin.groups.size())) {
    r.refusal = kNoPatternsMessage;
    return r;
  }
  ToneChart c;
  // The comparison works as an exclusive or: swap inverts whichever coordinates the file has.
  c.five_degree = (bin.coords == kFiveDegreeCoords) != swap;
  // If no value is 1 or more, lo stays 1000 and both highs stay 0, which the five-degree range
  // test below then refuses.
  int lo = 1000, hi_long = 0, hi_short = 0;
  for (int k = 0; k < k_count; ++k) {
    const bool is_short = bin.flags[static_cast<size_t>(k)] != kLongSyllable;
    c.short_panel = c.short_panel || is_short;
    for (int16_t v : bin.patterns[static_cast<size_t>(k)]) {
      if (v >= 1) lo = std::min<int>(lo, v);
      (is_short ? hi_short : hi_long) = std::max<int>(is_short ? hi_short : hi_long, v);
    }
  }
  // Extremes of 110 and 260 Hz become 107 and 265 after the margins and truncation. The short
  // syllables' high is kept without a margin.
  c.hi_long = static_cast<int>(kChartHiMargin * hi_long);
  c.lo = static_cast<int>(kChartLoMargin * lo);
  c.hi_short = hi_short;
  c.top = std::max(hi_short, c.hi_long);
  // Tested on the coordinates shown, after the swap, so a range too narrow for five degrees can
  // still be shown in semitones.
  if (c.five_degree && !FiveDegreeRangeOk(c.lo, c.hi_long)) {
    r.refusal = kChartNarrowMessage;
    return r;
  }
  c.grid = c.five_degree ? FiveDegreeGrid() : SemitoneGrid(c.lo);
  for (int k = 0; k < k_count; ++k) {
    PatternCurve curve;
    curve.pattern = k + 1;
    curve.short_syllable = bin.flags[static_cast<size_t>(k)] != kLongSyllable;
    // The mask wraps the colour values into a byte: for k = 7 red is 255 − 280 = −25, which
    // becomes 231.
    curve.red = static_cast<uint8_t>((255 - 40 * k) & 0xFF);
    curve.green = static_cast<uint8_t>((10 * k) & 0xFF);
    curve.blue = static_cast<uint8_t>((50 * (k + 2)) & 0xFF);
    // Short curves are scaled to the higher of the two highs, long ones to their own; both share
    // the same low.
    const double hi = curve.short_syllable ? c.top : c.hi_long;
    const double low = c.lo;
    const bool five = c.five_degree;
    auto height = [&](double f) { return five ? FiveDegreePixels(f, low, hi) : SemitonePixels(f, low); };
    AddContour(curve.runs, bin.patterns[static_cast<size_t>(k)],
               curve.short_syllable ? kShortContourPoints : kLongContourPoints,
               curve.short_syllable ? kChartShortLeft : kChartLeft, height);
    c.curves.push_back(std::move(curve));
  }
  r.chart = std::move(c);
  return r;
}

// Needs no range from the file, because the scale is fixed: 128 Hz is one octave above 64 and lies
// 70 pixels up, at y = 135. Values below 32 Hz can fall under the base line.
ChartRuns GroupHertzRuns(const std::array<PositionMean, kMaxUnit>& means, int unit) {
  ChartRuns runs;
  int x = kChartLeft;
  for (int s = 0; s < std::clamp(unit, 0, kMaxUnit); ++s) {
    const PositionMean& m = means[static_cast<size_t>(s)];
    const int n = GroupPlotPoints(m.duration_ms);
    AddContour(runs, m.f0, n, x, [](double f) -> std::optional<int> {
      if (!(f > 0.0)) return std::nullopt;
      return static_cast<int>(kChartPixelsPerDegree * std::log2(f / kSemitoneReferenceHz) + kChartPixelsPerDegree);
    });
    // x advances even when the position drew nothing, so later syllables keep their place. A 200
    // ms syllable takes 60 points, x = 40 … 99, and the next starts at 120.
    x += n + kGroupPlotGap;
  }
  return runs;
}

// Must use the same point counts and gaps as GroupAverageRuns, which reports this width. Durations
// of 200 and 100 ms give 60 + 20 + 30 = 110.
int GroupPlotWidth(const GroupRecord& group) {
  int width = 0;
  for (int s = 0; s < std::clamp<int>(group.unit, 0, kMaxUnit); ++s) {
    if (s > 0) width += kGroupPlotGap;
    width += GroupPlotPoints(group.means[static_cast<size_t>(s)].duration_ms);
  }
  return width;
}

GroupAverageSetup GroupAverageOf(const BinFile& bin, int group_number) {
  GroupAverageSetup s;
  const std::optional<size_t> g = FindGroup(bin, group_number);
  if (!g) {
    s.refusal = kNoSuchGroupMessage;
    return s;
  }
  s.five_degree = bin.coords == kFiveDegreeCoords;
  // The extremes come from the file header and not from the group, so the groups of one file are
  // plotted on a common scale.
  s.lo = std::trunc(kChartLoMargin * bin.lowest);
  s.hi = std::trunc(kChartHiMargin * bin.highest);
  if (s.five_degree && !FiveDegreeRangeOk(s.lo, s.hi)) {
    s.refusal = kGroupNarrowMessage;
    return s;
  }
  s.group = g;
  return s;
}

ChartRuns GroupAverageRuns(const GroupRecord& group, bool five_degree, double lo, double hi, int x0, int& width) {
  ChartRuns runs;
  width = GroupPlotWidth(group);
  int x = x0;
  for (int s = 0; s < std::clamp<int>(group.unit, 0, kMaxUnit); ++s) {
    const PositionMean& m = group.means[static_cast<size_t>(s)];
    const int n = GroupPlotPoints(m.duration_ms);
    AddContour(runs, m.f0, n, x, [&](double f) -> std::optional<int> {
      const std::optional<int> v = five_degree ? FiveDegreePixels(f, lo, hi) : SemitonePixels(f, lo);
      if (!v) return std::nullopt;
      // Heights outside the panel are drawn along its edge in both coordinates, while values
      // without pitch remain gaps.
      return std::clamp(*v, 0, static_cast<int>(kChartFiveDegreePixels));
    });
    x += n + kGroupPlotGap;
  }
  return runs;
}

}  // namespace voxtrel::stats
