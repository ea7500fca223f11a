/*
 * Shows one statistics display at a time through an image that each paint copies to the screen.
 * Most Open functions store a copy of their input and leave it to Show to replace the instance,
 * render, register and activate the window; a paint then renders again from the stored values. The
 * group average instead draws while it opens, on a white surface or on the saved picture, and
 * stores the result for the next group.
 */
#include "window/stats_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/canvas.h"
#include "platform/tool_windows.h"
#include "ui_DIALOGG.h"

namespace voxtrel {

namespace {
// A QPointer turns null by itself when the widget is destroyed, so a window closed by the user
// leaves no dangling instance.
QPointer<StatsWindow>& TheInstance() {
  static QPointer<StatsWindow> instance;
  return instance;
}
// The last group-average picture, which outlives its window so that the next group can continue it.
QImage& SavedGroupPicture() {
  static QImage picture;
  return picture;
}
}  // namespace

StatsWindow::StatsWindow(StatsDisplay display) : QWidget(nullptr), display_(display) {
  Ui::DIALOGG form;
  form.setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing this window last does not end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Qt need not erase the background, since paintEvent covers the whole client area with the
  // surface.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The surface is created once at this size, so the window must not be resized afterwards.
  setFixedSize(size());
  surface_ = QImage(size(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
}

StatsWindow::~StatsWindow() = default;

StatsWindow* StatsWindow::Show(StatsWindow* window) {
  // The old window must go before the new one is stored, because CloseInstance deletes whatever
  // the instance points to.
  CloseInstance();
  TheInstance() = window;
  window->Render();
  RegisterToolWindow(window);
  window->show();
  window->activateWindow();
  return window;
}

StatsWindow* StatsWindow::OpenSegment(const SegmentPlot& plot) {
  auto* w = new StatsWindow(StatsDisplay::kSegment);
  w->segment_ = plot;
  return Show(w);
}

StatsWindow* StatsWindow::OpenPatternChart(const stats::ToneChart& chart) {
  auto* w = new StatsWindow(StatsDisplay::kPatternChart);
  w->chart_ = chart;
  return Show(w);
}

StatsWindow* StatsWindow::OpenGroupPitch(const std::array<stats::PositionMean, stats::kMaxUnit>& means, int unit) {
  auto* w = new StatsWindow(StatsDisplay::kGroupPitch);
  w->means_ = means;
  w->unit_ = unit;
  return Show(w);
}

StatsWindow* StatsWindow::OpenGroupAverage(const stats::GroupRecord& group, GroupAverageInput in,
                                           bool continue_previous) {
  auto* w = new StatsWindow(StatsDisplay::kGroupAverage);
  const QImage& saved = SavedGroupPicture();
  // Before the first group average the saved picture is null and its size differs, so a request to
  // continue also starts afresh at kChartLeft and in.x0 is ignored.
  if (continue_previous && saved.size() == w->surface_.size()) {
    w->surface_ = saved.copy();
  } else {
    in.x0 = stats::kChartLeft;
  }
  // The window does not keep `in`, so this pointer to the caller's group is stored nowhere in it.
  in.group = &group;
  {
    Canvas canvas(&w->surface_);
    w->plot_end_ = DrawGroupAverage(canvas, in);
  }
  SavedGroupPicture() = w->surface_.copy();
  CloseInstance();
  TheInstance() = w;
  RegisterToolWindow(w);
  w->show();
  w->activateWindow();
  return w;
}

StatsWindow* StatsWindow::OpenDurations(const stats::DurationReportResult& report) {
  auto* w = new StatsWindow(StatsDisplay::kDurations);
  w->durations_ = report;
  return Show(w);
}

StatsWindow* StatsWindow::Instance() { return TheInstance().data(); }

void StatsWindow::CloseInstance() {
  // Deleting destroys the window at once, whereas close() with WA_DeleteOnClose would defer it to
  // the event loop.
  if (TheInstance()) delete TheInstance().data();
  TheInstance() = nullptr;
}

bool StatsWindow::segment_refused() const {
  return display_ == StatsDisplay::kSegment && !stats::FiveDegreeRangeOk(segment_.lo, segment_.hi);
}

void StatsWindow::Render() {
  if (display_ == StatsDisplay::kGroupAverage) return;  // drawn once, kept as its picture
  Canvas canvas(&surface_);
  switch (display_) {
    case StatsDisplay::kSegment: DrawSegmentFiveDegree(canvas, segment_); break;
    case StatsDisplay::kPatternChart: DrawToneChart(canvas, chart_); break;
    case StatsDisplay::kGroupPitch: DrawGroupPitch(canvas, means_, unit_); break;
    case StatsDisplay::kDurations: DrawDurationChart(canvas, durations_); break;
    case StatsDisplay::kGroupAverage: break;
  }
}

bool StatsWindow::Click(int x, int y) {
  if (display_ != StatsDisplay::kSegment || !ScrollSegmentPlot(segment_, x, y, surface_.width())) return false;
  // Rendering now makes surface() current for the caller, as update() only schedules a paint.
  Render();
  update();
  return true;
}

void StatsWindow::paintEvent(QPaintEvent*) {
  Render();
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void StatsWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click(event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace voxtrel
