/*
 * Opens spectrogram windows, draws each once into an image and repaints it from there.
 * OpenSpectrumWindow asks how many and where, and keeps at most one window of each kind. surface_
 * is what is on screen, including readout and cross-hair, while snapshot_ is the picture ordinary
 * paints return to. Mouse and key handlers draw on surface_ and set direct_, so that the next
 * paint shows it unchanged. The last two-spectrogram picture outlives its window, so a new one can
 * fill the other half.
 */
#include "window/spectrum_windows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "workspace/workspace.h"
#include "platform/help_viewer.h"
#include "platform/tool_windows.h"
#include "ui_DIALOGE.h"
#include "ui_DIALOGF.h"

namespace voxtrel {

namespace {
// The windows delete themselves on closing, and QPointer then turns null, so the slot never points
// to a destroyed window.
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
std::span<const float> ViewPitch(const Workspace& ws, const SignalView& view) {
  const int32_t column = view.FirstColumn();
  // subspan must not start beyond the array. The span returned runs to the end of the whole curve,
  // not to the end of the view.
  if (column < 0 || column >= PitchCurveSize) return {};
  return std::span<const float>(ws.PitchCurve).subspan(static_cast<size_t>(column));
}

SpectrogramDrawInput InputFromWorkspace(const Workspace& ws, const SpectrogramParams& params, int placement) {
  SpectrogramDrawInput in;
  // Fills the SignalView base part of the input; it has to come first because ViewPitch below
  // takes its column from it.
  static_cast<SignalView&>(in) = ViewOf(ws);
  in.amplitude_peak = ws.AmplitudePeak;
  in.client_height = ws.ClientHeight;
  in.hints_on = ws.HintsOn != 0;
  in.pitch_track = ViewPitch(ws, in);
  in.mode = params.mode;
  in.style = params.style;
  in.placement = placement;
  in.frame_length = params.frame_length;
  in.gain = params.gain;
  return in;
}
}  // namespace

SpectrumWindow::SpectrumWindow(Kind kind, const SpectrogramParams& params, int placement, SpectrumPrompts* prompts)
    : QDialog(nullptr), kind_(kind), params_(params), placement_(placement), prompts_(prompts) {
  if (kind == Kind::kSingle) {
    // The form object may go out of scope: setupUi creates the widgets as children of this dialog,
    // which owns them.
    Ui::DIALOGF form;
    form.setupUi(this);
  } else {
    Ui::DIALOGE form;
    form.setupUi(this);
  }
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main window, not with these
  // Tells Qt not to erase the background first; paintEvent covers the whole window with surface_.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt would deliver moves only while a button is held, and the readout would
  // not follow the pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The surface is created once at this size, so the window must not be resized afterwards.
  setFixedSize(size());
  surface_ = QImage(size(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
}

SpectrumWindow::~SpectrumWindow() = default;

void SpectrumWindow::DrawFirst() {
  Workspace& ws = TheWorkspace();
  const QImage& saved = SavedTwoWindowSnapshot();
  // Starts from the previous two-spectrogram picture so that the half not drawn now is kept. With
  // nothing saved, the sizes differ and the window starts white.
  if (kind_ == Kind::kTwo && saved.size() == surface_.size()) {
    surface_ = saved.copy();
  } else {
    surface_.fill(Qt::white);
  }
  const SpectrogramDrawInput in = InputFromWorkspace(ws, params_, placement_);
  Canvas canvas(&surface_);
  SpectrogramDrawResult result = DrawSpectrogram(canvas, in, params_.window);
  ++drawings_;
  // Must precede StoreSpectrogram, whose arguments move the energies and greys out of `result`.
  // Parts that were not written are passed as nullopt.
  record_ = RecordOf(in, result);
  StoreSpectrogram(ws, placement_, result.span,
                   result.energies_written ? std::optional(std::move(result.energy_db)) : std::nullopt,
                   result.grey_written ? std::optional(std::move(result.grey)) : std::nullopt);
  // Taken before paintEvent adds the hint, so the hint is not part of the snapshot and is drawn
  // again after each restore.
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

// A two-spectrogram window gets the hint in every case, a single one only in grey scale and not
// for the cepstrum.
void SpectrumWindow::DrawHint() {
  if (kind_ == Kind::kSingle &&
      (record_.style != kGreyScaleStyle || record_.mode == spectrogram_mode::kCepstrum)) {
    return;
  }
  Canvas canvas(&surface_);
  DrawSpectrumHint(canvas, placement_);
}

void SpectrumWindow::paintEvent(QPaintEvent*) {
  // The window draws with its own mode (params_.mode) and never writes AnalysisMode: a paint arrives whenever
  // the window is moved or uncovered, also while the main window records, plays the whole signal or waits
  // for an area or an answer, and those modes must survive it.
  if (!direct_) {
    if (needs_drawing_) {
      DrawFirst();
    } else {
      // An ordinary repaint discards the readout and cross-hair by going back to the snapshot,
      // which is why crosshair_ is reset below as well.
      surface_ = snapshot_.copy();
    }
    DrawHint();
    needs_drawing_ = false;
    crosshair_.Reset();
  }
  // The flag holds for one paint only; the next one, unless requested by ShowDirect, restores the
  // snapshot.
  direct_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

void SpectrumWindow::ShowDirect() {
  direct_ = true;
  update();
}

void SpectrumWindow::HandleMouseMove(int x, int y) {
  // Before the first paint, record_ does not yet describe a drawing that a position could be read
  // from.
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

// Shading works from the grey values that DrawFirst stored for this placement. Other keys return
// before the snapshot, so they neither change nor repaint the picture.
void SpectrumWindow::HandleKey(char key) {
  if (needs_drawing_) return;
  Workspace& ws = TheWorkspace();
  Canvas canvas(&surface_);
  std::vector<int16_t>& store = GreyStoreOf(ws, placement_);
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
      if (OverlayFormants(canvas, record_, ViewOf(ws).signal, ws.AmplitudePeak, ws.ViewLength, params_.window)) {
        params_.frame_length = FormantOverlayFrameLength(record_.sample_rate);
        DrawSpectrumHint(canvas, placement_);
      }
      break;
    }
    default:
      return;
  }
  // Makes the change part of the snapshot; otherwise the next ordinary paint would undo it.
  TakeSnapshot();
  ShowDirect();
}

void SpectrumWindow::ShowHelp() {
  const char* keyword = params_.mode == spectrogram_mode::kFilterBank ? kFilterBankHelpKeyword : kSpectrumWindowHelpKeyword;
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
  // The ASCII test keeps the cast to char lossless. An Escape that carries its control character
  // as text ends here, where HandleKey ignores it; the test below catches one sent without text,
  // as KeyFor produces.
  if (text.size() == 1 && text[0].unicode() < 128) {
    HandleKey(static_cast<char>(text[0].unicode()));
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // a tool window is closed from its title bar, not by Escape
  QDialog::keyPressEvent(event);
}

SpectrumWindow* OpenSpectrumWindow(const SpectrogramParams& params, SpectrumPrompts& prompts) {
  Workspace& ws = TheWorkspace();
  // Widened to 64 bits so that the subtraction cannot overflow. The check precedes both questions,
  // so a selection that is too short is refused at once.
  if (int64_t{ws.SelEnd} - ws.SelStart < kMinSpectrumSelection) {
    prompts.Tell(kNoSegmentCaption, kNoSegmentMessage);
    return nullptr;
  }
  // The filter bank and any style other than grey scale always use the two-spectrogram window, and
  // short-circuiting spares the user the question.
  const bool two = params.mode == spectrogram_mode::kFilterBank || params.style != kGreyScaleStyle ||
                   prompts.AskYesNo(kSpectrogramCountCaption, kSpectrogramCountQuestion);
  SpectrumWindow* window = nullptr;
  if (!two) {
    if (SingleInstance()) delete SingleInstance().data();
    ws.SpectrogramPlacement = kSinglePlacement;
    window = new SpectrumWindow(SpectrumWindow::Kind::kSingle, params, kSinglePlacement, &prompts);
    SingleInstance() = window;
  } else {
    const bool left = prompts.AskYesNo(kPlacementCaption, kPlacementQuestion);
    ws.SpectrogramPlacement = left ? kLeftPlacement : kRightPlacement;
    // Deleting the old window does not lose its picture: the saved snapshot remains, so a left
    // spectrogram is still there when the new window draws the right one.
    if (TwoInstance()) delete TwoInstance().data();
    window = new SpectrumWindow(SpectrumWindow::Kind::kTwo, params, ws.SpectrogramPlacement, &prompts);
    TwoInstance() = window;
  }
  ShowToolWindow(window);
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
  // Cleared too, so that the next two-spectrogram window starts white instead of showing a half
  // from before.
  SavedTwoWindowSnapshot() = QImage();
}

}  // namespace voxtrel
