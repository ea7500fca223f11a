#include "views/live_pitch_drawing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "audio/strip_chart.h"
#include "dsp/band_curves.h"

namespace voxtrel {
namespace {

constexpr char kLabelFace[] = "宋体";
constexpr int kLabelHeight = 16;
constexpr int kMarginDigitWidth = 5;  // as the pitch band's margin labels: "512" in 15 pixels
constexpr int kTextGap = 2;
constexpr int kUnitX = 2, kUnitY = 252;  // above the chart, left of the recording texts
// The short form of the pitch band's axis (MiddleHeight below 200) with the chart's bottom as its bottom.
constexpr int kShortPanelHeight = 0;

// A value the pitch band would draw a line through.
bool Voiced(float period) { return period > 1.0f; }

// Draws the stretches of `at(x)` (a period, or 0) for x over the chart's columns as connected lines.
template <typename PeriodAt>
void DrawStretches(Canvas& c, int client_width, int32_t rate, PeriodAt at) {
  std::vector<Point> stretch;
  auto flush = [&] {
    if (stretch.size() == 1) stretch.push_back({stretch[0].x + 1, stretch[0].y});
    if (stretch.size() > 1) c.Polyline(stretch);
    stretch.clear();
  };
  for (int x = kStripChartLeft; x < client_width; ++x) {
    const float period = at(x);
    if (!Voiced(period)) {
      flush();
      continue;
    }
    stretch.push_back({x, LivePitchY(period, rate)});
  }
  flush();
}

}  // namespace

int LivePitchY(double period, int32_t sample_rate) {
  return PitchToY(period, sample_rate, kShortPanelHeight, kStripChartBottom);
}

void DrawLivePitchAxis(Canvas& c, bool semitones) {
  const PitchPanel panel = PitchPanelFor(kShortPanelHeight, kStripChartBottom);
  const std::vector<int> labels = PitchAxisLabels(semitones);
  c.SetBkMode(BkMode::kOpaque);
  c.SetBkColor(kWhite);
  c.SetTextColor(kBlack);
  c.SelectFont(kLabelHeight, kMarginDigitWidth, kLabelFace);
  for (size_t j = 0; j < labels.size() && j < 4; ++j) {
    const int y = panel.bottom - panel.grid[j] - kLabelHeight / 2;
    c.FillRect(0, y, kStripChartLeft - 1, y + c.TextHeight(), kWhite);
    const std::string text = std::to_string(labels[j]);
    c.TextOut(kStripChartLeft - 1 - kTextGap - c.TextWidth(text), y, text);
  }
  c.SelectFont(kLabelHeight, 0, kLabelFace);
  c.TextOut(kUnitX, kUnitY, semitones ? "ST" : "Hz");
}

void DrawLivePitchTrace(Canvas& c, const LivePitchTrace& t) {
  if (t.sample_rate <= 0 || t.time_scale <= 0) return;
  const int64_t column_samples = std::max(1, t.sample_rate / 100);  // the strip chart's column
  const int64_t sweep_columns = std::max(1, t.client_width - kStripChartLeft);
  auto take_column = [&](int x) -> int64_t {
    const int64_t chart_column = t.sweep * sweep_columns + (x - kStripChartLeft);
    return chart_column * column_samples * t.time_scale / t.sample_rate;
  };
  auto value = [](std::span<const float> values, int64_t c) {
    return c >= 0 && c < static_cast<int64_t>(values.size()) ? values[static_cast<size_t>(c)] : 0.0f;
  };
  c.SetClip(kStripChartLeft + 1, kStripChartTop + 1, t.client_width - 1, kStripChartBottom - 1);
  if (!t.model.empty() && t.model_rate > 0) {
    c.SelectPen(PenStyle::kSolid, kModelTraceWidth, kModelTraceColor);
    DrawStretches(c, t.client_width, t.model_rate,
                  [&](int x) { return value(t.model, take_column(x) + t.model_shift); });
  }
  c.SelectPen(PenStyle::kSolid, kLiveTraceWidth, kLiveTraceColor);
  DrawStretches(c, t.client_width, t.sample_rate, [&](int x) { return value(t.values, take_column(x)); });
  c.ClearClip();
}

}  // namespace voxtrel
