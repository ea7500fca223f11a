/*
 * Reads choices and numbers from small forms and shows a segment chart in a modeless window. The
 * radio dialogs keep their buttons in a vector whose order defines the returned index, with Select
 * and Selected translating in both directions. The getters do not look at how a dialog ended, so
 * callers must check its result themselves. Opening a chart destroys the previous one, and its
 * first paint fills the snapshot that later paints copy.
 */
#include "window/vowel_dialogs.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/tool_windows.h"
#include "ui_DIALOG11.h"
#include "ui_DIALOG8.h"
#include "ui_DIALOGH.h"
#include "ui_DIALOGP.h"
#include "ui_DIALOGQ.h"
#include "views/vowel_segment_drawing.h"
#include "vowel/vowel_chart.h"

namespace voxtrel {

namespace {

// The list must not be empty, since the clamp needs an upper bound of at least 0. With five
// buttons, index 9 selects button 4 and -1 selects button 0.
void Select(std::vector<QRadioButton*>& buttons, int index) {
  buttons[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(buttons.size()) - 1))]->setChecked(true);
}

int Selected(const std::vector<QRadioButton*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->isChecked()) return static_cast<int>(i);
  }
  // No checked button reads the same as the first one being checked.
  return 0;
}

QPointer<VowelSegmentWindow>& SegmentInstance() {
  static QPointer<VowelSegmentWindow> window;
  return window;
}

}  // namespace

ShapeDialog::ShapeDialog(int current, QWidget* parent) : QDialog(parent) {
  // The form object may go out of scope here: it only holds pointers to widgets that the dialog
  // owns as children.
  Ui::DIALOG8 form;
  form.setupUi(this);
  // Shapes are positions in this list, not offsets of control ids: shape 4 is c1030, although its
  // id does not follow 1013.
  buttons_ = {form.c1010, form.c1011, form.c1012, form.c1013, form.c1030};
  Select(buttons_, current);
  connect(form.IDOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(form.IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

int ShapeDialog::shape() const { return Selected(buttons_); }

ManualPointDialog::ManualPointDialog(QWidget* parent) : QDialog(parent) {
  Ui::DIALOGQ form;
  form.setupUi(this);
  f1_ = form.c1000;
  f2_ = form.c1008;
  connect(form.IDOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(form.IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

std::string ManualPointDialog::f1_text() const { return f1_->text().toStdString(); }
std::string ManualPointDialog::f2_text() const { return f2_->text().toStdString(); }

ReferencePitchDialog::ReferencePitchDialog(QWidget* parent) : QDialog(parent) {
  Ui::DIALOGP form;
  form.setupUi(this);
  edit_ = form.c1000;
  // Only OK is connected, but Escape still rejects the dialog through QDialog, and value() reads
  // the edit in that case too.
  connect(form.IDOK, &QPushButton::clicked, this, &QDialog::accept);
}

uint32_t ReferencePitchDialog::value() const {
  // A typed 0 and text that cannot be read give the same result.
  return vowel::ReadUnsignedField(edit_->text().toStdString()).value_or(0);
}

MeanVowelDialog::MeanVowelDialog(int remembered, QWidget* parent) : QDialog(parent) {
  Ui::DIALOG11 form;
  form.setupUi(this);
  buttons_ = {form.c1010, form.c1011, form.c1012, form.c1013, form.c1030, form.c1037};
  Select(buttons_, remembered);
  connect(form.IDOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(form.IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

int MeanVowelDialog::group() const { return Selected(buttons_); }

VowelSegmentWindow::VowelSegmentWindow(std::vector<vowel::SeriesFrame> series, bool connect)
    : QDialog(nullptr), series_(std::move(series)), connect_(connect) {
  Ui::DIALOGH form;
  form.setupUi(this);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(kSegmentChartWidth, kSegmentChartHeight);
}

void VowelSegmentWindow::paintEvent(QPaintEvent*) {
  // The series and the connect flag are not changed after construction and the size is fixed, so
  // one drawing serves all later paints.
  if (!drawn_) {
    snapshot_ = QImage(size(), QImage::Format_RGB32);
    Canvas canvas(&snapshot_);
    DrawSegmentChartAxes(canvas);
    DrawSegmentChartPoints(canvas, series_, connect_);
    drawn_ = true;
  }
  QPainter painter(this);
  painter.drawImage(0, 0, snapshot_);
}

VowelSegmentWindow* OpenVowelSegmentWindow(std::vector<vowel::SeriesFrame> series, bool connect) {
  // This must come before the new window is stored, or it would delete that one.
  CloseVowelSegmentWindow();
  auto* window = new VowelSegmentWindow(std::move(series), connect);
  SegmentInstance() = window;
  ShowToolWindow(window);
  return window;
}

VowelSegmentWindow* CurrentVowelSegmentWindow() { return SegmentInstance().data(); }

void CloseVowelSegmentWindow() {
  // The QPointer becomes null during the delete, so it needs no reset here.
  if (SegmentInstance()) delete SegmentInstance().data();
}

}  // namespace voxtrel
