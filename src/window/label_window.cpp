#include "window/label_window.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "audio/wave_player.h"
#include "labels/inserted_texts.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "platform/dialogs.h"
#include "platform/tool_windows.h"
#include "text/atomic_file.h"
#include "text/ipa_codes.h"
#include "text/regular_file.h"
#include "ui_DIALOG7.h"
#include "ui_DIALOGJ.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

using namespace labels;

// QPointer becomes null when the window is destroyed, so a window that deletes itself on closing
// leaves no dangling pointer here.
QPointer<LabelWindow>& Instance() {
  static QPointer<LabelWindow> window;
  return window;
}

}  // namespace

LabelWindow::LabelWindow(Workspace& ws, Dialogs& dialogs, WavePlayer& player)
    : QDialog(nullptr), ws_(ws), dialogs_(dialogs), player_(player) {
  // The form object may be local because setupUi makes the widgets children of the dialog, which
  // owns them from then on.
  Ui::DIALOGJ form;
  form.setupUi(this);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and the cursor line could not
  // follow a free mouse.
  setMouseTracking(true);
  setFixedSize(width(), height());
  const std::pair<QPushButton*, int> buttons[] = {
      {form.c1048, label_button::kExpand},       {form.c1049, label_button::kShrink},
      {form.c1050, label_button::kAddMarker},    {form.c1051, label_button::kDeleteMarker},
      {form.c1052, label_button::kAddLabel},     {form.c1053, label_button::kDeleteLabel},
      {form.c1054, label_button::kPlaySegment},  {form.c1055, label_button::kSaveSegment},
      {form.c1, label_button::kSaveLabels}};
  for (const auto& [button, id] : buttons) {
    connect(button, &QPushButton::clicked, this, [this, id = id] { Press(id); });
  }
  view_ = OpenLabelView(kLabelClientWidth, Count());
  surface_ = QImage(kLabelClientWidth, kLabelSurfaceHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  // With no view length the picture stays white, and Press, ClickAt and MoveAt all return early on
  // the same condition.
  if (ws_.ViewLength > 0) Redraw();
  else snapshot_ = surface_;
}

// Bounds the sample count by the buffer so that the spans built from it stay inside: a SampleCount
// of 5000 over a buffer of 4000 gives 4000, and a negative one gives 0.
int32_t LabelWindow::Count() const {
  return std::clamp<int32_t>(ws_.SampleCount, 0, static_cast<int32_t>(ws_.SignalBuffer.size()));
}

void LabelWindow::Redraw() {
  const std::span<const int16_t> signal(ws_.SignalBuffer.data(), static_cast<size_t>(Count()));
  const PixelMap map = ViewPixelMap(view_, Count());
  // The band is recomputed only when its start or resolution differs from what the view needs.
  // Both sides are compared after limiting, so zooming below kSpectrogramMinSpp samples per pixel
  // with an unchanged start reuses the band.
  if (!band_valid_ || band_.first_sample != ClampFirstSample(map.first_sample, kLabelClientWidth,
                                                             std::max(map.samples_per_pixel, kSpectrogramMinSpp),
                                                             Count()) ||
      band_.samples_per_pixel != std::max(map.samples_per_pixel, kSpectrogramMinSpp)) {
    band_ = ComputeLabelSpectrogram(signal, ws_.SampleRate, ws_.AmplitudePeak, map.samples_per_pixel,
                                    map.first_sample, kLabelClientWidth);
    band_valid_ = true;
  }
  Canvas canvas(&surface_);
  thumb_ = DrawLabelWindow(canvas, {signal, ws_.SampleRate, ws_.AmplitudePeak, &view_, &ws_.Labels, &band_});
  // The mode advances after drawing, so the first drawing still sees kNotPainted.
  if (view_.mode == label_mode::kNotPainted) view_.mode = label_mode::kPainted;
  // Pixels saved under the cursor line belong to the previous picture; putting them back would
  // spoil the new one.
  cursor_.Forget();
  Snapshot();
}

void LabelWindow::Snapshot() {
  // Later drawing on surface_ does not reach snapshot_ until this runs again, so a repaint shows
  // the last completed state.
  snapshot_ = surface_;
  update();
}

void LabelWindow::Tell(const char* text) {
  dialogs_.Message("", text, MessageIcon::kNone, MessageButtons::kOk, false);
}

void LabelWindow::Press(int button) {
  if (ws_.ViewLength == 0) return;
  if (button == label_button::kSaveLabels) {
    SaveLabelFile();
    return;
  }
  const ButtonResult r = PressButton(view_, button, ws_.Labels, ws_.SampleRate);
  // A refused press leaves view_ as it was, including the current mode.
  if (!r.Accepted()) {
    Tell(r.refusal);
    return;
  }
  view_ = r.view;
  Redraw();
}

void LabelWindow::ClickAt(int x, int y) {
  if (ws_.ViewLength == 0) return;
  const int32_t count = Count();
  const int32_t scrolled = ScrollClick(view_, x, y, count, ws_.SampleRate);
  if (scrolled >= 0) {
    view_.first_sample = scrolled;
    Redraw();
    return;
  }
  const int t = TierAtClick(x, y, kLabelClientWidth);
  if (t < 0) return;
  view_.current_tier = static_cast<int16_t>(t);
  LabelSet& set = ws_.Labels;
  Tier& tier = set.tiers[static_cast<size_t>(t)];
  const PixelMap map = ViewPixelMap(view_, count);
  ToolResult result;
  switch (view_.mode) {
    case label_mode::kAddMarker:
      result = AddMarker(tier, x, map, count);
      if (result.changed) {
        // Only the new marker is drawn; the cursor line's saved pixels are taken after it.
        Canvas canvas(&surface_);
        cursor_.Hide(canvas);
        DrawMarker(canvas, t, map.SampleAt(x), map);
        Snapshot();
      }
      break;
    case label_mode::kDeleteMarker:
      result = DeleteMarker(tier, x, map, !set.AnyMarker());
      break;
    case label_mode::kAddLabel: {
      if (const char* full = AddLabelRefusal(tier); full[0] != '\0') {
        Tell(full);
        return;
      }
      const LabelTarget target = LabelTargetAt(tier, x, map, count);
      const auto text = dialogs_.PromptText({"DIALOGK", kLabelTextDialogTitle, kLabelTextPrompt, ""});
      result = AddLabel(tier, target, Utf8ToIpaText(text.value_or("")));
      break;
    }
    case label_mode::kDeleteLabel:
      result = DeleteLabel(tier, LabelTargetAt(tier, x, map, count));
      break;
    case label_mode::kPlaySegment:
      PlaySegment(SegmentAtClick(tier, x, map, count));
      return;
    case label_mode::kSaveSegment:
      SaveSegment(SegmentAtClick(tier, x, map, count));
      return;
    default:
      return;
  }
  if (result.message[0] != '\0') Tell(result.message);
  if (view_.mode == label_mode::kDeleteMarker || view_.mode == label_mode::kAddLabel ||
      view_.mode == label_mode::kDeleteLabel) {
    view_.current_tier = -1;
    Redraw();
  }
}

void LabelWindow::MoveAt(int x, int y) {
  (void)y;
  if (ws_.ViewLength == 0 || view_.mode != label_mode::kAddMarker) return;
  // Outside the margins the line stays at its last column; both limits themselves are accepted.
  if (x < kViewMargin || x > kLabelClientWidth - kViewMargin) return;
  Canvas canvas(&surface_);
  cursor_.MoveTo(canvas, x);
  Snapshot();
}

// The segment's end changes nothing in the editor or in the main window: the block ends in a handler of
// its own, which only tells what went wrong with the device. The dialogs outlive the player, the window
// may not: the handler holds no window.
void LabelWindow::PlaySegment(Segment segment) {
  const std::span<const int16_t> signal(ws_.SignalBuffer.data(), static_cast<size_t>(Count()));
  Dialogs& dialogs = dialogs_;
  auto ended = [&dialogs](const std::optional<DeviceMessage>& error) {
    if (error) dialogs.Message(error->caption, error->text, MessageIcon::kError, MessageButtons::kOk, false);
  };
  if (const auto failure = player_.PlayBlock(signal, segment.start, segment.end, PlayDirection::kForward,
                                             ws_.SampleRate, ended)) {
    dialogs_.Message(failure->caption, failure->text, MessageIcon::kError, MessageButtons::kOk, false);
  }
}

void LabelWindow::SaveSegment(Segment segment) {
  FileDialogRequest request;
  request.title = kSegmentSaveTitle;
  request.filters = {{kSegmentSaveFilter, "*.wav"}};
  request.must_exist = false;
  auto path = dialogs_.SaveFile(request);
  if (!path) {
    Redraw();
    return;
  }
  *path = WithDefaultExtension(*path, std::string(".") + kSegmentSaveExtension);
  const std::span<const int16_t> signal(ws_.SignalBuffer.data(), static_cast<size_t>(Count()));
  if (!WriteFileAtomically(*path, SegmentWavBytes(signal, ws_.SampleRate, segment)).ok()) {
    dialogs_.Message("", "文件打开错误", MessageIcon::kError, MessageButtons::kOk, false);
  }
  Redraw();
}

void LabelWindow::SaveLabelFile() {
  const LabelSet& set = ws_.Labels;
  if (const char* refusal = SaveLabelsRefusal(set, ws_.CurrentFileName); refusal[0] != '\0') {
    Tell(refusal);
    return;
  }
  if (!SaveLabels(*LabelFileFor(ws_.CurrentFileName), set)) {
    dialogs_.Message("", "文件打开错误", MessageIcon::kError, MessageButtons::kOk, false);
  }
}

void LabelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The widget is declared opaque, so Qt does not clear it first; this fill covers any area beyond
  // the snapshot.
  painter.fillRect(rect(), palette().window());
  painter.drawImage(0, 0, snapshot_);
}

void LabelWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ClickAt(event->position().toPoint().x(), event->position().toPoint().y());
}

void LabelWindow::mouseMoveEvent(QMouseEvent* event) {
  MoveAt(event->position().toPoint().x(), event->position().toPoint().y());
}

LabelWindow* OpenLabelWindow(Workspace& ws, Dialogs& dialogs, WavePlayer& player) {
  // The old window is destroyed before the new one is stored, so pointers from an earlier call
  // become invalid here.
  CloseLabelWindow();
  auto* window = new LabelWindow(ws, dialogs, player);
  Instance() = window;
  ShowToolWindow(window);
  return window;
}

LabelWindow* CurrentLabelWindow() { return Instance().data(); }

void CloseLabelWindow() {
  // Deletes at once instead of closing, so Instance() is null on return and a repeated call does
  // nothing.
  if (Instance()) delete Instance().data();
}

InsertTextDialog::InsertTextDialog(QWidget* parent) : QDialog(parent) {
  Ui::DIALOG7 form;
  form.setupUi(this);
  edit_ = form.c1028;
  buttons_[0] = form.c1010;
  buttons_[1] = form.c1011;
  buttons_[2] = form.c1012;
  form.c1011->setChecked(true);
}

// Gives text only after the dialog was accepted. Conversion comes before the cut because the limit
// counts converted bytes, not the characters typed.
std::string InsertTextDialog::text() const {
  if (result() != QDialog::Accepted) return "";
  return CutGbkText(Utf8ToIpaText(edit_->text().toStdString()), kInsertedTextBytes);
}

uint8_t InsertTextDialog::size() const {
  // The button's index is the size value itself: c1010 gives 0, c1011 gives 1 and c1012 gives 2,
  // so the order in buttons_ must not change.
  for (uint8_t i = 0; i < 3; ++i) {
    if (buttons_[i]->isChecked()) return i;
  }
  return insert_size::kMiddle;
}

}  // namespace voxtrel
