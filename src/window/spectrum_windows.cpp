#include "window/spectrum_windows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "workspace/workspace.h"
#include "dsp/spectrogram_state.h"
#include "platform/help_viewer.h"
#include "platform/tool_windows.h"
#include "ui_DIALOGE.h"
#include "ui_DIALOGF.h"

namespace voxtrel {

namespace {
QPointer<SpectrumWindow>& SingleInstance() {
  static QPointer<SpectrumWindow> window;
  return window;
}
QPointer<SpectrumWindow>& TwoInstance() {
  static QPointer<SpectrumWindow> window;
  return window;
}

constexpr int kReadoutY = 22;
constexpr int kTwoWindowReadoutInset = 130;
constexpr int kSingleWindowReadoutInset = 150;

// The view's pitch periods, one per 10 ms frame from ViewStart, as the view analysis left them in the
// pitch curve (−1 where none was computed, which the spectrogram treats as no pitch).
std::span<const float> ViewPitch(const Workspace& ws) {
  const int column = ws.SampleRate >= ws.TimeScale && ws.TimeScale > 0
                         ? static_cast<int>(int64_t{ws.ViewStart} * ws.TimeScale / ws.SampleRate)
                         : 0;
  if (column < 0 || column >= PitchCurveSize) return {};
  return std::span<const float>(ws.PitchCurve).subspan(static_cast<size_t>(column));
}

SpectrogramDrawInput InputFromWorkspace(const Workspace& ws, const SpectrogramState& st, int mode,
                                        int placement) {
  SpectrogramDrawInput in;
  in.signal = std::span<const int16_t>(ws.SignalBuffer).subspan(0, static_cast<size_t>(std::clamp(
                                                                        ws.SampleCount, 0, SignalCapacity)));
  in.sample_rate = ws.SampleRate;
  in.view_start = ws.ViewStart;
  in.view_length = ws.ViewLength;
  in.time_scale = ws.TimeScale;
  in.amplitude_peak = ws.AmplitudePeak;
  in.sel_start = ws.SelStart;
  in.sel_end = ws.SelEnd;
  in.client_height = ws.ClientHeight;
  in.hints_on = ws.HintsOn != 0;
  in.pitch_track = ViewPitch(ws);
  in.mode = mode;
  in.style = st.SpectrogramStyle;
  in.placement = placement;
  in.frame_length = st.FrameLength;
  in.gain = st.SpectrumGain;
  return in;
}
}  // namespace

SpectrumWindow::SpectrumWindow(Kind kind, int mode, int placement, SpectrumPrompts* prompts)
    : QDialog(nullptr), kind_(kind), mode_(mode), placement_(placement), prompts_(prompts) {
  if (kind == Kind::kSingle) {
    Ui::DIALOGF form;
    form.setupUi(this);
  } else {
    Ui::DIALOGE form;
    form.setupUi(this);
  }
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main window, not with these
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(size());
  surface_ = QImage(size(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
}

SpectrumWindow::~SpectrumWindow() = default;

void SpectrumWindow::DrawFirst() {
  Workspace& ws = TheWorkspace();
  SpectrogramState& st = TheSpectrogramState();
  const QImage& saved = SavedTwoWindowSnapshot();
  if (kind_ == Kind::kTwo && saved.size() == surface_.size()) {
    surface_ = saved.copy();
  } else {
    surface_.fill(Qt::white);
  }
  const SpectrogramDrawInput in = InputFromWorkspace(ws, st, mode_, placement_);
  Canvas canvas(&surface_);
  SpectrogramDrawResult result = DrawSpectrogram(canvas, in, st.Window);
  ++drawings_;
  ws.SelStart = result.span.sel_start;
  ws.SelEnd = result.span.sel_end;
  st.SpectrogramEnd = result.span.end;
  st.ColumnsPerSecond = static_cast<int16_t>(result.span.columns_per_second);
  if (result.energies_written) st.ColumnEnergyDb = std::move(result.energy_db);
  if (result.grey_written) st.GreyStore[static_cast<size_t>(std::clamp(placement_, 0, kGreyStoreCount - 1))] = std::move(result.grey);
  record_ = RecordOf(in, result);
  TakeSnapshot();
  if (result.refused && prompts_ != nullptr) {
    // The message is shown once the paint is over, never from inside it.
    QTimer::singleShot(0, this, [this] { prompts_->Tell("", kSegmentTooLongMessage); });
  }
}

void SpectrumWindow::TakeSnapshot() {
  snapshot_ = surface_.copy();
  if (kind_ == Kind::kTwo) SavedTwoWindowSnapshot() = snapshot_;
}

void SpectrumWindow::DrawHint() {
  if (kind_ == Kind::kSingle &&
      (record_.style != kGreyScaleStyle || record_.mode == spectrogram_mode::kCepstrum)) {
    return;
  }
  Canvas canvas(&surface_);
  DrawSpectrumHint(canvas, placement_);
}

void SpectrumWindow::paintEvent(QPaintEvent*) {
  // The window draws with its own mode (mode_) and never writes AnalysisMode: a paint arrives whenever
  // the window is moved or uncovered, also while the main window records, plays the whole signal or waits
  // for an area or an answer, and those modes must survive it.
  if (!direct_) {
    if (needs_drawing_) {
      DrawFirst();
    } else {
      surface_ = snapshot_.copy();
    }
    DrawHint();
    needs_drawing_ = false;
    crosshair_.Reset();
  }
  direct_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void SpectrumWindow::ShowDirect() {
  direct_ = true;
  update();
}

void SpectrumWindow::HandleMouseMove(int x, int y) {
  if (needs_drawing_) return;
  const FrequencyReadout r = ReadFrequency(record_, x, y, kind_ == Kind::kTwo);
  if (!r.inside) return;
  Canvas canvas(&surface_);
  const int text_x = kind_ == Kind::kTwo ? record_.plot.plot_right - kTwoWindowReadoutInset
                                         : surface_.width() - kSingleWindowReadoutInset;
  canvas.TextOut(text_x, kReadoutY, r.text);
  crosshair_.MoveTo(canvas, x, y);
  ShowDirect();
}

void SpectrumWindow::HandleKey(char key) {
  if (needs_drawing_) return;
  SpectrogramState& st = TheSpectrogramState();
  Canvas canvas(&surface_);
  auto& store = st.GreyStore[static_cast<size_t>(std::clamp(placement_, 0, kGreyStoreCount - 1))];
  switch (key) {
    case 'D':
    case 'd':
      ShadeSpectrogram(canvas, record_, store, ShadeDirection::kDarker);
      break;
    case 'L':
    case 'l':
      ShadeSpectrogram(canvas, record_, store, ShadeDirection::kLighter);
      break;
    case 'F':
    case 'f': {
      const Workspace& ws = TheWorkspace();
      const auto signal = std::span<const int16_t>(ws.SignalBuffer)
                              .subspan(0, static_cast<size_t>(std::clamp(ws.SampleCount, 0, SignalCapacity)));
      if (OverlayFormants(canvas, record_, signal, ws.AmplitudePeak, ws.ViewLength, st.Window)) {
        st.FrameLength = static_cast<int16_t>(FormantOverlayFrameLength(record_.sample_rate));
        DrawSpectrumHint(canvas, placement_);
      }
      break;
    }
    default:
      return;
  }
  TakeSnapshot();
  ShowDirect();
}

void SpectrumWindow::ShowHelp() {
  const char* keyword = mode_ == spectrogram_mode::kFilterBank ? kFilterBankHelpKeyword : kSpectrumWindowHelpKeyword;
  if (!OpenHelp(HelpDirectory(), keyword) && prompts_ != nullptr) prompts_->TellHelpFailed(kHelpFailedText);
}

void SpectrumWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  HandleMouseMove(p.x(), p.y());
}

void SpectrumWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    return;
  }
  const QString text = event->text();
  if (text.size() == 1 && text[0].unicode() < 128) {
    HandleKey(static_cast<char>(text[0].unicode()));
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // a tool window is closed from its title bar, not by Escape
  QDialog::keyPressEvent(event);
}

SpectrumWindow* OpenSpectrumWindow(int mode, SpectrumPrompts& prompts) {
  const Workspace& ws = TheWorkspace();
  SpectrogramState& st = TheSpectrogramState();
  if (int64_t{ws.SelEnd} - ws.SelStart < kMinSpectrumSelection) {
    prompts.Tell(kNoSegmentCaption, kNoSegmentMessage);
    return nullptr;
  }
  const bool two = mode == spectrogram_mode::kFilterBank || st.SpectrogramStyle != kGreyScaleStyle ||
                   prompts.AskYesNo(kSpectrogramCountCaption, kSpectrogramCountQuestion);
  SpectrumWindow* window = nullptr;
  if (!two) {
    if (SingleInstance()) delete SingleInstance().data();
    st.SpectrogramPlacement = kSinglePlacement;
    window = new SpectrumWindow(SpectrumWindow::Kind::kSingle, mode, kSinglePlacement, &prompts);
    SingleInstance() = window;
  } else {
    const bool left = prompts.AskYesNo(kPlacementCaption, kPlacementQuestion);
    st.SpectrogramPlacement = left ? kLeftPlacement : kRightPlacement;
    if (TwoInstance()) delete TwoInstance().data();
    window = new SpectrumWindow(SpectrumWindow::Kind::kTwo, mode, st.SpectrogramPlacement, &prompts);
    TwoInstance() = window;
  }
  RegisterToolWindow(window);
  window->show();
  window->activateWindow();
  window->setFocus();
  return window;
}

SpectrumWindow* SingleSpectrumWindow() { return SingleInstance().data(); }
SpectrumWindow* TwoSpectrumWindow() { return TwoInstance().data(); }

QImage& SavedTwoWindowSnapshot() {
  static QImage snapshot;
  return snapshot;
}

void CloseSpectrumWindows() {
  if (SingleInstance()) delete SingleInstance().data();
  if (TwoInstance()) delete TwoInstance().data();
  SavedTwoWindowSnapshot() = QImage();
}

}  // namespace voxtrel
