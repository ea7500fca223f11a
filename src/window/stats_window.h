#pragma once
// The statistics tool window (form DIALOGG, "音高五度显示/基频、音长统计"): one process-wide instance that
// shows one of the displays of the tone and duration statistics; opening any display replaces the open
// window, closing it clears the instance. Displays 1, 3 and 4 and the duration chart are drawn anew at
// every paint from the values the window was given; the group average (5) is drawn once, onto the picture
// of the previous group average when asked to continue it, and then repainted from its picture.
// A click in the segment display's scroll strip pages it.

#include <QImage>
#include <QWidget>

#include "stats/duration_stats.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"
#include "views/tone_charts.h"

namespace voxtrel {

enum class StatsDisplay {
  kSegment = 1,       // command 40052
  kPatternChart = 3,  // commands 40034, 40033
  kGroupPitch = 4,    // ending a run
  kGroupAverage = 5,  // command 40037
  kDurations = 100,   // command 40076: the duration chart's own window procedure
};

class StatsWindow : public QWidget {
 public:
  static StatsWindow* OpenSegment(const SegmentPlot& plot);
  static StatsWindow* OpenPatternChart(const stats::ToneChart& chart);
  static StatsWindow* OpenGroupPitch(const std::array<stats::PositionMean, stats::kMaxUnit>& means, int unit);
  // The group from in.x0 (PlotX); `continue_previous` draws onto the last group-average picture (the
  // user's No to "覆盖原来的图（Yes）？继续画（No)？"), otherwise from x = 40 on a clear area.
  static StatsWindow* OpenGroupAverage(const stats::GroupRecord& group, GroupAverageInput in, bool continue_previous);
  static StatsWindow* OpenDurations(const stats::DurationReportResult& report);
  static StatsWindow* Instance();
  static void CloseInstance();

  ~StatsWindow() override;
  StatsDisplay display() const { return display_; }
  const QImage& surface() const { return surface_; }
  // Where the next group average starts (PlotX) after display 5.
  int plot_end() const { return plot_end_; }
  // The segment display: Hi/Lo < 1.5, so nothing is drawn ("所选段最高，最低频率相差太少，不能画五度格局图").
  bool segment_refused() const;
  // A click at client (x, y); true when the display changed.
  bool Click(int x, int y);
  // Draws the display into the surface, as a paint does.
  void Render();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  explicit StatsWindow(StatsDisplay display);
  static StatsWindow* Show(StatsWindow* window);

  StatsDisplay display_;
  QImage surface_;
  SegmentPlot segment_;
  stats::ToneChart chart_;
  std::array<stats::PositionMean, stats::kMaxUnit> means_{};
  int unit_ = 1;
  stats::DurationReportResult durations_;
  int plot_end_ = stats::kChartLeft;
};

}  // namespace voxtrel
