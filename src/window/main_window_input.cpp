#include "window/main_window_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <algorithm>

#include "workspace/area_copy.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "workspace/mouse_input.h"
#include "workspace/navigation.h"
#include "workspace/range_readout.h"
#include "workspace/workspace.h"
#include "dsp/spectrum_settings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "sound/sound_file_messages.h"
#include "sound/start_choice.h"
#include "views/main_bands.h"
#include "window/spectrum_commands.h"

namespace voxtrel {
namespace {

constexpr int kReadoutFontHeight = 16;
constexpr const char* kReadoutFontFace = "宋体";
// The red cursor line of the pitch readout: the rows it covers in the top band.
constexpr int kCursorTopBandFirst = 35, kCursorTopBandLast = 84;

}  // namespace

MainWindowInput::MainWindowInput(MainWindow& window)
    : window_(window), spectrum_prompts_(std::make_unique<DialogsPrompts>(*window.dialogs_)) {}

// The spectrum windows keep a pointer to the prompts; they close with the window that owns them.
MainWindowInput::~MainWindowInput() { CloseSpectrumWindows(); }

void MainWindowInput::RegisterSpectralCommands(std::map<CommandCode, std::function<void()>>& handlers) {
  for (CommandCode code : {kWideBandCommand, kNarrowBandCommand, kLpcSpectrumCommand, kHomomorphicCommand,
                           kCepstrumCommand, kFormantsCommand, kFilterBankCommand}) {
    handlers[code] = [this, code] {
      RunSpectrogramCommand(code, window_.curves_.energy_max_db, *spectrum_prompts_);
    };
  }
}

void MainWindowInput::Reset() {
  thumb_ = {};
  drag_origin_x_ = 0;
  area_ = {};
  pitch_axis_semitones_ = false;
  cursor_pixels_.clear();
  outline_pixels_.clear();
}

void MainWindowInput::RegisterCommands(std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[40013] = [this] { ForwardToMarkCommand(); };
  handlers[40014] = [this] { BackOneScreenCommand(); };
  handlers[40027] = [this] { GoToPlaceCommand(); };
  handlers[40010] = [this] { ChooseAreaCommand(); };
  handlers[40015] = [this] { CopyAreaCommand(); };
}

InputState MainWindowInput::Gather() const {
  const Workspace& ws = TheWorkspace();
  InputState s;
  static_cast<SignalView&>(s) = ViewOf(ws);
  s.sample_count = ws.SampleCount;
  s.left_mark = ws.LeftMark;
  s.right_mark = ws.RightMark;
  s.range_start = ws.RangeStart;
  s.range_end = ws.RangeEnd;
  s.detail_step = ws.DetailStep;
  s.client_height = ws.ClientHeight;
  s.middle_height = ws.MiddleHeight;
  s.detail_top = ws.DetailTop;
  s.mode = ws.AnalysisMode;
  s.saved_mode = ws.SavedMode;
  s.clip_valid = ws.ClipValid != 0;
  s.thumb = thumb_;
  s.drag_origin_x = drag_origin_x_;
  s.area = area_;
  s.detail_divisor = ws.DetailDivisor;
  s.pitch_axis_semitones = pitch_axis_semitones_;
  return s;
}

void MainWindowInput::Store(const InputState& s) {
  Workspace& ws = TheWorkspace();
  ws.ViewStart = s.view_start;
  ws.ViewLength = s.view_length;
  ws.SelStart = s.sel_start;
  ws.SelEnd = s.sel_end;
  ws.LeftMark = s.left_mark;
  ws.RightMark = s.right_mark;
  ws.RangeStart = s.range_start;
  ws.RangeEnd = s.range_end;
  ws.DetailStep = static_cast<int16_t>(std::clamp(s.detail_step, 1, 32767));
  ws.AnalysisMode = s.mode;
  ws.SavedMode = s.saved_mode;
  thumb_ = s.thumb;
  drag_origin_x_ = s.drag_origin_x;
  area_ = s.area;
  ws.DetailDivisor = std::max(1, s.detail_divisor);
  pitch_axis_semitones_ = s.pitch_axis_semitones;
}

void MainWindowInput::Perform(const InputResult& r, int x, int y) {
  Store(r.next);
  Workspace& ws = TheWorkspace();
  window_.menu_state_.Apply(r.menu);
  if (r.analyze_view || r.repaint || r.redraw_bands || r.redraw_top_band || r.redraw_pitch_axis) {
    cursor_pixels_.clear();  // the picture under them is redrawn
  }
  if (r.analyze_view) {
    // The view moved: the viewed samples go to the work buffer before the view is analysed.
    const int32_t count = std::clamp(ws.ViewLength, 0, static_cast<int32_t>(ws.AuxBuffer.size()));
    std::copy_n(ws.SignalBuffer.begin() + ws.ViewStart, count, ws.AuxBuffer.begin());
    window_.AnalyzeView();
  }
  if (r.repaint) window_.PaintClient();
  if (r.redraw_bands || r.redraw_pitch_axis) window_.PaintWaveformBands(1, true, true);
  if (r.redraw_top_band) window_.PaintWaveformBands(0, false, true);
  if (r.sel_start_line) MoveLine(*r.sel_start_line, kMarkRed);
  if (r.sel_end_line && !r.repaint) MoveLine(*r.sel_end_line, kMarkPurple);
  if (r.redraw_thumb) {
    Canvas canvas(&window_.surface_);
    DrawScrollBar(canvas);
  }
  if (r.pitch_readout_sample) {
    Canvas canvas(&window_.surface_);
    ShowPitchReadout(canvas, window_.CurrentBandInputs(), *r.pitch_readout_sample);
    MoveCursorLine(r.cursor_x);
  }
  if (r.area_outline) DrawOutline(x, y);
  if (r.cursor == CursorShape::kArrow) window_.client_->setCursor(Qt::ArrowCursor);
  if (r.cursor == CursorShape::kCross) window_.client_->setCursor(Qt::CrossCursor);
  if (r.range_readout) DrawRangeReadout();
  if (!r.message.empty()) window_.dialogs_->Message("", r.message, MessageIcon::kNone);
  if (r.help) window_.HelpCommand();
  if (r.snapshot) window_.SnapshotClient();
  window_.client_->update();
  window_.SyncMenu();
}

void MainWindowInput::OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers) {
  const InputState s = Gather();
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  switch (action) {
    case MouseAction::kLeftDown:
      Perform(OnLeftDown(s, x, y, shift), x, y);
      break;
    case MouseAction::kRightDown:
      Perform(OnRightDown(s, x, y), x, y);
      break;
    case MouseAction::kLeftUp:
      Perform(OnLeftUp(s, x, y), x, y);
      break;
    case MouseAction::kLeftDouble:
      Perform(OnDoubleClick(s, x, y, shift), x, y);
      break;
    case MouseAction::kMove:
      Perform(OnMouseMove(s, x, y), x, y);
      break;
  }
}

void MainWindowInput::OnKeyDown(int key, const QString& text) {
  const InputState s = Gather();
  switch (key) {
    case Qt::Key_Left:
      Perform(OnKey(s, InputKey::kLeft), 0, 0);
      return;
    case Qt::Key_Right:
      Perform(OnKey(s, InputKey::kRight), 0, 0);
      return;
    case Qt::Key_Up:
      Perform(OnKey(s, InputKey::kUp), 0, 0);
      return;
    case Qt::Key_Down:
      Perform(OnKey(s, InputKey::kDown), 0, 0);
      return;
    case Qt::Key_F1:
      Perform(OnKey(s, InputKey::kF1), 0, 0);
      return;
    default:
      break;
  }
  if (text.size() == 1 && text[0].unicode() < 128) Perform(OnCharacter(s, static_cast<char>(text[0].unicode())), 0, 0);
}

void MainWindowInput::DrawScrollBar(Canvas& canvas) {
  const Workspace& ws = TheWorkspace();
  if (ws.AnalysisMode != mode::ThumbDrag) thumb_ = ThumbFor(ws.ClientWidth, ws.SampleRate, ws.SampleCount, ws.ViewStart);
  // The strip starts below the top band's frame so that the curves keep their baseline.
  canvas.FillRect(kScrollStripLeft, kScrollStripTop + 1, ws.ClientWidth + 2, kScrollStripBottom + 1, kWhite);
  DrawBevelBox(canvas, kScrollStripLeft, kScrollStripTop, kScrollTrackLeft);
  DrawBevelBox(canvas, ws.ClientWidth - kScrollEndButtonWidth, kScrollStripTop, ws.ClientWidth + 1);
  DrawBevelBox(canvas, kScrollTrackLeft + thumb_.x, kScrollStripTop, kScrollTrackLeft + thumb_.x + thumb_.width);
}

void MainWindowInput::ViewAnalyzed() {
  pitch_axis_semitones_ = false;
  cursor_pixels_.clear();
}

void MainWindowInput::MoveLine(const LineMove& move, Rgb color) {
  Canvas canvas(&window_.surface_);
  if (move.old_x >= LeftMargin) {
    for (int y = kTopBandTop; y <= kTopBandBaseline; ++y) canvas.SetPixel(move.old_x, y, kWhite);
  }
  for (int y = kTopBandTop; y <= kTopBandBaseline; ++y) canvas.SetPixel(move.new_x, y, color);
}

void MainWindowInput::PutBack(std::vector<SavedPixel>& pixels) {
  QImage& surface = window_.surface_;
  for (const SavedPixel& p : pixels) {
    if (surface.valid(p.x, p.y)) surface.setPixel(p.x, p.y, p.color);
  }
  pixels.clear();
}

void MainWindowInput::MoveCursorLine(int x) {
  PutBack(cursor_pixels_);
  const Workspace& ws = TheWorkspace();
  QImage& surface = window_.surface_;
  const QRgb red = qRgb(kMarkRed.r, kMarkRed.g, kMarkRed.b);
  auto mark = [&](int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      if (!surface.valid(x, y)) continue;
      cursor_pixels_.push_back({x, y, surface.pixel(x, y)});
      surface.setPixel(x, y, red);
    }
  };
  mark(kCursorTopBandFirst, kCursorTopBandLast);
  mark(kMiddleBandTop + ws.MiddleHeight / 5, kMiddleBandTop + 4 * ws.MiddleHeight / 5);
}

void MainWindowInput::DrawOutline(int x, int y) {
  PutBack(outline_pixels_);
  QImage& surface = window_.surface_;
  const QRgb purple = qRgb(kMarkPurple.r, kMarkPurple.g, kMarkPurple.b);
  for (const OutlinePixel& p : AreaOutline(area_.x1, area_.y1, x, y)) {
    if (!surface.valid(p.x, p.y)) continue;
    outline_pixels_.push_back({p.x, p.y, surface.pixel(p.x, p.y)});
    surface.setPixel(p.x, p.y, purple);
  }
}

void MainWindowInput::DrawRangeReadout() {
  const Workspace& ws = TheWorkspace();
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  Canvas canvas(&window_.surface_);
  canvas.SelectFont(kReadoutFontHeight, 0, kReadoutFontFace);
  canvas.SetBkMode(BkMode::kOpaque);
  canvas.SetBkColor(kWhite);
  canvas.SetTextColor(kBlack);
  for (const ReadoutLine& line :
       RangeReadout(signal, ws.RangeStart, ws.RangeEnd, ws.SampleRate, ws.ClientWidth, ws.ClientHeight)) {
    canvas.TextOut(line.x, line.y, line.text);
  }
}

void MainWindowInput::ForwardToMarkCommand() { Perform(ForwardToMark(Gather()), 0, 0); }

void MainWindowInput::BackOneScreenCommand() { Perform(BackOneScreen(Gather()), 0, 0); }

// The dialog shows the length of the signal in whole seconds; closing it without confirming leaves the
// view where it is.
void MainWindowInput::GoToPlaceCommand() {
  const Workspace& ws = TheWorkspace();
  const int64_t total_seconds = StartChoiceMaxSeconds(ws.SampleCount, ws.SampleRate);
  TextPromptRequest prompt{"DIALOG4", std::string(sound_text::kStartDialogTitle),
                           std::string(sound_text::kStartDialogLabel), std::to_string(total_seconds)};
  const std::optional<std::string> answer = window_.dialogs_->PromptText(prompt);
  if (!answer) return;
  Perform(GoToSecond(Gather(), ParseSecondsField(*answer)), 0, 0);
}

void MainWindowInput::ChooseAreaCommand() {
  Workspace& ws = TheWorkspace();
  if (ws.AnalysisMode == mode::AreaChosen) PutBack(outline_pixels_);
  outline_pixels_.clear();
  window_.client_->setCursor(Qt::CrossCursor);
  ws.AnalysisMode = mode::ChooseArea;
  area_.first_pressed = false;
  window_.SnapshotClient();
}

void MainWindowInput::CopyAreaCommand() {
  const Workspace& ws = TheWorkspace();
  if (ws.AnalysisMode != mode::AreaChosen) {
    window_.dialogs_->Message("", kAreaUndefined, MessageIcon::kError);
    return;
  }
  const std::optional<AreaRect> inner = InnerArea(area_);
  if (!inner) return;
  const QImage picture = window_.surface_.copy(inner->left, inner->top, inner->width, inner->height);
  if (picture.isNull()) {
    window_.dialogs_->Message("", kSelectObjectError, MessageIcon::kError);
    return;
  }
  QGuiApplication::clipboard()->setImage(picture);
  window_.SnapshotClient();
}

}  // namespace voxtrel
