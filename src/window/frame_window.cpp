/*
 * Shows one of several pictures kept in an image that paintEvent copies to the screen. Frame
 * parameters are drawn into that image while painting, the two-frame comparison once when it is
 * shown, and the long-term spectrum bit by bit from a timer. A spectrum runs from ComputeLta
 * through repeated StepLta calls to DrawLtaDone, which keeps the result and enables the drawn save
 * and compare buttons. The free functions at the end hold the single open window.
 */
#include "window/frame_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <chrono>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/tool_windows.h"
#include "ui_DIALOGD.h"
#include "views/frame_window_drawing.h"

namespace voxtrel {
namespace {

// One timer tick adds at most this many frames (a few milliseconds of work), so that the window stays
// responsive; the picture grows every kLtaProgressFrames frames.
constexpr int kLtaFramesPerTick = frame::kLtaProgressFrames * 4;

// The QPointer turns null by itself when the window is destroyed, also when the user closes it, so
// no code has to reset it.
QPointer<FrameWindow>& Instance() {
  static QPointer<FrameWindow> window;
  return window;
}

}  // namespace

FrameWindow::FrameWindow(frame::FrameWindowMode mode, Dialogs& dialogs) : QDialog(nullptr), mode_(mode), dialogs_(dialogs) {
  Ui::DIALOGD form;
  form.setupUi(this);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing this window must not count as closing the application's last window.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(kFrameWindowWidth, kFrameWindowHeight);
  surface_ = QImage(kFrameWindowWidth, kFrameWindowHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  // An interval of 0 fires whenever the event loop has handled its pending events, so the work
  // goes on between input and paint events.
  lta_timer_.setInterval(0);
  connect(&lta_timer_, &QTimer::timeout, this, &FrameWindow::StepLta);
}

// Only stores the input and asks for a repaint, since paintEvent does the computing and drawing.
void FrameWindow::ShowFrameParameters(const frame::FrameParametersInput& input) {
  mode_ = frame::FrameWindowMode::kFrameParameters;
  frame_input_ = input;
  update();
}

void FrameWindow::ShowTwoFrames(const frame::TwoFrameInput& input) {
  mode_ = frame::FrameWindowMode::kTwoFrames;
  frame::TwoFrameInput asked = input;
  // The answer goes into a copy of the input and must be known before ComputeTwoFrames runs.
  asked.voiced = dialogs_.Message("", frame::kVoicedQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo) ==
                 DialogAnswer::kYes;
  two_frame_input_ = asked;
  Canvas canvas(&surface_);
  DrawTwoFrames(canvas, frame::ComputeTwoFrames(asked), asked.voiced);
  update();
}

void FrameWindow::ComputeLta(const LtaStretch& stretch) {
  mode_ = frame::FrameWindowMode::kComputeLta;
  stretch_ = stretch;
  // Clearing the flag disables the buttons of an earlier result until the new spectrum is
  // finished.
  lta_ready_ = false;
  accumulator_ = std::make_unique<frame::LtaAccumulator>(stretch.signal, stretch.sample_rate, stretch.left_mark,
                                                         stretch.right_mark);
  surface_.fill(Qt::white);
  lta_timer_.start();
}

// Each tick takes up to four portions and draws after each one. Once the accumulator is gone, a
// late call does nothing.
void FrameWindow::StepLta() {
  if (!accumulator_) return;
  bool more = true;
  for (int i = 0; i < kLtaFramesPerTick / frame::kLtaProgressFrames && more; ++i) {
    more = accumulator_->Step(frame::kLtaProgressFrames);
    Canvas canvas(&surface_);
    DrawLtaProgress(canvas, accumulator_->Running(), accumulator_->SecondsAnalysed(), stretch_.sample_rate);
  }
  if (!more) DrawLtaDone();
  update();
}

// The loop also ends when the stretch yields no frames, because DrawLtaDone releases the
// accumulator even though lta_ready_ stays false.
void FrameWindow::FinishLta() {
  while (accumulator_ && !lta_ready_) StepLta();
}

// Result and Frames must be read before the accumulator is released. With 0 frames the picture
// mode is still entered, but Click ignores the buttons.
void FrameWindow::DrawLtaDone() {
  lta_timer_.stop();
  lta_ = accumulator_->Result();
  lta_ready_ = accumulator_->Frames() > 0;
  accumulator_.reset();
  Canvas canvas(&surface_);
  DrawLtaButtons(canvas);
  mode_ = frame::FrameWindowMode::kShowLtaPicture;
}

void FrameWindow::Click(int x, int y) {
  if (mode_ != frame::FrameWindowMode::kShowLtaPicture || !lta_ready_) return;
  if (InLtaSaveButton(x, y)) SaveLta();
  else if (InLtaCompareButton(x, y)) CompareWithSaved();
  update();
}

void FrameWindow::SaveLta() {
  FileDialogRequest request;
  request.title = frame::kLtaSaveTitle;
  request.filters = {{frame::kLtaSaveFilter, "*.lta"}};
  std::optional<std::string> path = dialogs_.SaveFile(request);
  if (!path) return;
  // The length test comes first because size() - 4 would wrap around for a shorter path. The
  // comparison is case-sensitive, so "a.LTA" becomes "a.LTA.lta".
  if (path->size() < 4 || path->compare(path->size() - 4, 4, ".lta") != 0) *path += ".lta";
  if (!frame::SaveLtaFile(*path, {lta_, stretch_.sample_rate})) {
    dialogs_.Message("", frame::kLtaCannotCreate, MessageIcon::kError);
  }
}

// Draws the current spectrum's comparison frame before asking for a file, so that frame stays on
// the surface when the dialog is cancelled or the file is refused.
void FrameWindow::CompareWithSaved() {
  {
    Canvas canvas(&surface_);
    DrawLtaComparisonFrame(canvas, lta_, stretch_.sample_rate);
  }
  FileDialogRequest request;
  request.title = frame::kLtaOpenTitle;
  request.filters = {{frame::kLtaOpenFilter, "*.lta"}};
  const std::optional<std::string> path = dialogs_.OpenFile(request);
  if (!path) return;
  const std::optional<frame::LtaFile> loaded = frame::LoadLtaFile(*path);
  if (!loaded) {
    dialogs_.Message("", frame::kLtaNoFile, MessageIcon::kError);
    return;
  }
  // Spectra taken at different sample rates are refused, since the same position in them would
  // stand for different frequencies.
  if (loaded->sample_rate != stretch_.sample_rate) {
    dialogs_.Message("", frame::kLtaRateMismatch, MessageIcon::kNone);
    return;
  }
  Canvas canvas(&surface_);
  DrawLtaComparison(canvas, loaded->values, frame::CompareLta(lta_, loaded->values, stretch_.sample_rate),
                    stretch_.sample_rate);
}

void FrameWindow::paintEvent(QPaintEvent*) {
  if (mode_ == frame::FrameWindowMode::kFrameParameters && frame_input_) {
    Canvas canvas(&surface_);
    DrawFrameParameters(canvas, frame::ComputeFrameParameters(*frame_input_), frame_input_->sample_rate);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void FrameWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click(event->position().toPoint().x(), event->position().toPoint().y());
  QDialog::mousePressEvent(event);
}

// The old window is destroyed before the new one is created, so pointers returned by earlier calls
// are no longer valid.
FrameWindow* OpenFrameWindow(frame::FrameWindowMode mode, Dialogs& dialogs) {
  CloseFrameWindow();
  auto* window = new FrameWindow(mode, dialogs);
  Instance() = window;
  ShowToolWindow(window);
  return window;
}

FrameWindow* CurrentFrameWindow() { return Instance().data(); }

void CloseFrameWindow() {
  // Deletes at once rather than through close(), so Instance() is already null on return.
  if (Instance()) delete Instance().data();
}

}  // namespace voxtrel
