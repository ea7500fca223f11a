#include "window/main_window_input.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "sound/sound_file_messages.h"
#include "sound/start_choice.h"
#include "views/main_bands.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "window/main_window_edit.h"
#include "window/spectrum_commands.h"
#include "window/start_second_prompt.h"
#include "workspace/area_copy.h"
#include "workspace/mouse_input.h"
#include "workspace/navigation.h"
#include "workspace/range_readout.h"
#include "workspace/spectrum_settings.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr int kReadoutFontHeight = 16;
constexpr const char* kReadoutFontFace = "宋体";
// The red cursor line of the pitch readout: the rows it covers in the top band.
constexpr int kCursorTopBandFirst = 35, kCursorTopBandLast = 84;

}  // namespace

MainWindowInput::MainWindowInput(MainWindow& window, Dialogs& dialogs)
    : window_(window), dialogs_(dialogs), spectrum_prompts_(std::make_unique<DialogsPrompts>(dialogs)) {}

// The spectrum windows keep a pointer to the prompts; they close with the window that owns them.
MainWindowInput::~MainWindowInput() { CloseSpectrumWindows(); }

// The energy maximum is read when the command runs, not when it is registered, so the spectrum
// window gets the value of the view then on display. The lambdas hold this object by pointer, so
// it must outlive the handler table.
void MainWindowInput::RegisterSpectralCommands(std::map<CommandCode, std::function<void()>>& handlers) {
  for (const CommandCode code : kSpectrogramCommands) {
    handlers[code] = [this, code] {
      RunSpectrogramCommand(code, window_.curves().energy_max_db, *spectrum_prompts_);
    };
  }
}

// Forgets the saved pixels without putting them back, since restoring them would stamp bits of an
// old picture onto a new one.
void MainWindowInput::Reset() {
  cursor_pixels_.clear();
  outline_pixels_.clear();
}

void MainWindowInput::RegisterCommands(std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[kForwardToMark] = [this] { ForwardToMarkCommand(); };
  handlers[kBackOneScreen] = [this] { BackOneScreenCommand(); };
  handlers[kGoToPlace] = [this] { GoToPlaceCommand(); };
  handlers[kChooseArea] = [this] { ChooseAreaCommand(); };
  handlers[kCopyArea] = [this] { CopyAreaCommand(); };
}

// The common part of the result goes through the window's Apply, in the order the reactions expect: the
// menu and a moved view's analysis first, then the redraws; the overlays of the mouse follow.
void MainWindowInput::Perform(const InputResult& r, int x, int y) {
  if (r.analyze_view || r.repaint || r.redraw_bands || r.redraw_top_band || r.redraw_pitch_axis) {
    cursor_pixels_.clear();  // the picture under them is redrawn
  }
  WorkspaceChange change = MenuChanged(r.menu);
  change.analyze_view = r.analyze_view;
  window_.Apply(change);
  if (r.repaint) window_.Apply(Redrawn(Redraw::kModePaint));
  // The pitch axis has no redraw of its own here: asking for it redraws the bands, and asking for
  // both still redraws them once.
  if (r.redraw_bands || r.redraw_pitch_axis) window_.Apply(Redrawn(Redraw::kBands));
  if (r.redraw_top_band) window_.Apply(Redrawn(Redraw::kTopBand));
  // The lines come after the redraws, which would otherwise paint over them.
  if (r.sel_start_line) MoveLine(*r.sel_start_line, kMarkRed);
  if (r.sel_end_line && !r.repaint) MoveLine(*r.sel_end_line, kMarkPurple);
  if (r.redraw_thumb) {
    // DrawScrollBar reads the workspace's thumb, so the thumb must be brought up to date first.
    UpdateScrollThumb(TheWorkspace());
    Canvas canvas(&window_.mutable_surface());
    DrawScrollBar(canvas);
  }
  if (r.pitch_readout_sample) {
    Canvas canvas(&window_.mutable_surface());
    ShowPitchReadout(canvas, window_.CurrentBandInputs(), *r.pitch_readout_sample);
    // The line is drawn after the readout, so the pixels saved under it already include the
    // readout.
    MoveCursorLine(r.cursor_x);
  }
  if (r.area_outline) DrawOutline(x, y);
  if (r.cursor == CursorShape::kArrow) window_.client()->setCursor(Qt::ArrowCursor);
  if (r.cursor == CursorShape::kCross) window_.client()->setCursor(Qt::CrossCursor);
  if (r.range_readout) DrawRangeReadout();
  // A message is shown only after the drawing is done.
  if (!r.message.empty()) window_.Apply(Told("", r.message, false));
  if (r.help) window_.HelpCommand();
  if (r.snapshot) window_.SnapshotClient();
  // Pasting is called directly; the other hand-offs are looked up in the two maps below, where one
  // without an entry does nothing.
  if (r.handoff == Handoff::kPaste) PasteAtClick(window_, dialogs_, r.handoff_sample);
  // A reaction handed on to another Part's handlers (the click at x, y of the event, or a key).
  if (const auto reaction = handoff_reactions_.find(r.handoff); reaction != handoff_reactions_.end()) {
    reaction->second(x, y);
  }
  if (const auto reaction = key_step_reactions_.find(r.handoff); reaction != key_step_reactions_.end()) {
    reaction->second(r.handoff_up);
  }
  // The overlays were written to the surface only; this asks the widget to show them.
  window_.client()->update();
}

void MainWindowInput::OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers) {
  Workspace& ws = TheWorkspace();
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  InputResult r;
  switch (action) {
    case MouseAction::kLeftDown:
      r = React(ws, [&](const InputState& s) { return OnLeftDown(s, x, y, shift); });
      break;
    case MouseAction::kRightDown:
      r = React(ws, [&](const InputState& s) { return OnRightDown(s, x, y); });
      break;
    case MouseAction::kLeftUp:
      r = React(ws, [&](const InputState& s) { return OnLeftUp(s, x, y); });
      break;
    case MouseAction::kLeftDouble:
      r = React(ws, [&](const InputState& s) { return OnDoubleClick(s, x, y, shift); });
      break;
    case MouseAction::kMove:
      r = React(ws, [&](const InputState& s) { return OnMouseMove(s, x, y); });
      break;
  }
  Perform(r, x, y);
  for (const auto& observer : selection_observers_) observer();
}

namespace {

// An empty result means the key has no reaction of its own, and OnKeyDown then tries its text.
std::optional<InputKey> KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left:
      return InputKey::kLeft;
    case Qt::Key_Right:
      return InputKey::kRight;
    case Qt::Key_Up:
      return InputKey::kUp;
    case Qt::Key_Down:
      return InputKey::kDown;
    case Qt::Key_F1:
      return InputKey::kF1;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Named keys come first, then a single ASCII character. Left goes to OnKey and "a" to OnCharacter,
// while "é" (233, not below 128) and texts of two or more characters are ignored. Keys have no
// position, so Perform gets 0, 0.
void MainWindowInput::OnKeyDown(int key, const QString& text) {
  Workspace& ws = TheWorkspace();
  if (const std::optional<InputKey> k = KeyOf(key)) {
    Perform(React(ws, [&](const InputState& s) { return OnKey(s, *k); }), 0, 0);
    return;
  }
  if (text.size() == 1 && text[0].unicode() < 128) {
    const char c = static_cast<char>(text[0].unicode());
    Perform(React(ws, [&](const InputState& s) { return OnCharacter(s, c); }), 0, 0);
  }
}

void MainWindowInput::DrawScrollBar(Canvas& canvas) {
  const Workspace& ws = TheWorkspace();
  const ScrollThumb& thumb = ws.Thumb;
  // The strip starts below the top band's frame so that the curves keep their baseline.
  canvas.FillRect(kScrollStripLeft, kScrollStripTop + 1, ws.ClientWidth + 2, kScrollStripBottom + 1, kWhite);
  // The three boxes are the left button, the right button and the thumb. thumb.x counts from the
  // track's left edge, not the window's: with x 0 and width 30 the thumb touches the left button
  // and ends 30 pixels into the track.
  DrawBevelBox(canvas, kScrollStripLeft, kScrollStripTop, kScrollTrackLeft);
  DrawBevelBox(canvas, ws.ClientWidth - kScrollEndButtonWidth, kScrollStripTop, ws.ClientWidth + 1);
  DrawBevelBox(canvas, kScrollTrackLeft + thumb.x, kScrollStripTop, kScrollTrackLeft + thumb.x + thumb.width);
}

void MainWindowInput::ViewAnalyzed() { cursor_pixels_.clear(); }

// The old column is painted white, not restored from saved pixels. Erasing comes first, so a move
// to the same x still ends with the line drawn. An old_x left of LeftMargin means there is nothing
// to erase.
void MainWindowInput::MoveLine(const LineMove& move, Rgb color) {
  Canvas canvas(&window_.mutable_surface());
  if (move.old_x >= LeftMargin) {
    for (int y = kTopBandTop; y <= kTopBandBaseline; ++y) canvas.SetPixel(move.old_x, y, kWhite);
  }
  for (int y = kTopBandTop; y <= kTopBandBaseline; ++y) canvas.SetPixel(move.new_x, y, color);
}

// Pixels that do not fit on the present surface are skipped. The list is emptied at the end, so a
// second call changes nothing.
void MainWindowInput::PutBack(std::vector<SavedPixel>& pixels) {
  QImage& surface = window_.mutable_surface();
  for (const SavedPixel& p : pixels) {
    if (surface.valid(p.x, p.y)) surface.setPixel(p.x, p.y, p.color);
  }
  pixels.clear();
}

void MainWindowInput::MoveCursorLine(int x) {
  // The old line must go before new pixels are saved; at an unchanged x the red of the old line
  // would otherwise be saved as picture.
  PutBack(cursor_pixels_);
  const Workspace& ws = TheWorkspace();
  QImage& surface = window_.mutable_surface();
  const QRgb red = qRgb(kMarkRed.r, kMarkRed.g, kMarkRed.b);
  auto mark = [&](int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      if (!surface.valid(x, y)) continue;
      cursor_pixels_.push_back({x, y, surface.pixel(x, y)});
      surface.setPixel(x, y, red);
    }
  };
  mark(kCursorTopBandFirst, kCursorTopBandLast);
  // In the middle band the line covers the rows from one fifth to four fifths of the height: with
  // a height of 200, from 40 to 160 below the band's top, both included.
  mark(kMiddleBandTop + ws.MiddleHeight / 5, kMiddleBandTop + 4 * ws.MiddleHeight / 5);
}

// Draws the rectangle from the fixed corner in the workspace's Area to x, y. The previous outline
// is put back first, so that its purple is not saved as picture where the two cross.
void MainWindowInput::DrawOutline(int x, int y) {
  PutBack(outline_pixels_);
  QImage& surface = window_.mutable_surface();
  const QRgb purple = qRgb(kMarkPurple.r, kMarkPurple.g, kMarkPurple.b);
  const AreaSelection& area = TheWorkspace().Area;
  for (const OutlinePixel& p : AreaOutline(area.x1, area.y1, x, y, surface.width(), surface.height())) {
    if (!surface.valid(p.x, p.y)) continue;
    outline_pixels_.push_back({p.x, p.y, surface.pixel(p.x, p.y)});
    surface.setPixel(p.x, p.y, purple);
  }
}

namespace {

// With an opaque white background a text covers whatever stood under it, so a readout can be
// written over an earlier one in the same place.
void SelectReadoutFont(Canvas& canvas) {
  canvas.SelectFont(kReadoutFontHeight, 0, kReadoutFontFace);
  canvas.SetBkMode(BkMode::kOpaque);
  canvas.SetBkColor(kWhite);
  canvas.SetTextColor(kBlack);
}

}  // namespace

void MainWindowInput::DrawRangeReadout() {
  const Workspace& ws = TheWorkspace();
  // The readout sees SampleCount samples, not the whole buffer; the buffer must hold at least that
  // many.
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  Canvas canvas(&window_.mutable_surface());
  SelectReadoutFont(canvas);
  for (const ReadoutLine& line :
       RangeReadout(signal, ws.RangeStart, ws.RangeEnd, ws.SampleRate, ws.ClientWidth, ws.ClientHeight)) {
    canvas.TextOut(line.x, line.y, line.text);
  }
}

void MainWindowInput::DrawTexts(const std::vector<TextAt>& texts) {
  Canvas canvas(&window_.mutable_surface());
  SelectReadoutFont(canvas);
  for (const TextAt& t : texts) canvas.TextOut(t.x, t.y, t.text);
}

void MainWindowInput::ForwardToMarkCommand() { Perform(React(TheWorkspace(), ForwardToMark), 0, 0); }

void MainWindowInput::BackOneScreenCommand() { Perform(React(TheWorkspace(), BackOneScreen), 0, 0); }

// The dialog shows the length of the signal in whole seconds; closing it without confirming leaves the
// view where it is.
void MainWindowInput::GoToPlaceCommand() {
  const Workspace& ws = TheWorkspace();
  const std::optional<std::string> answer = AskStartSecond(dialogs_, StartChoiceMaxSeconds(ws.SampleCount, ws.SampleRate));
  if (!answer) return;
  const uint64_t seconds = ParseSecondsField(*answer);
  Perform(React(TheWorkspace(), [seconds](const InputState& s) { return GoToSecond(s, seconds); }), 0, 0);
}

void MainWindowInput::ChooseAreaCommand() {
  // The mode is read before ChooseArea is called. If an area was already being chosen, its outline
  // is taken off the picture; in another mode the saved pixels may be stale, so they are only
  // dropped.
  if (TheWorkspace().AnalysisMode == mode::AreaChosen) PutBack(outline_pixels_);
  outline_pixels_.clear();
  window_.client()->setCursor(Qt::CrossCursor);
  window_.Apply(ChooseArea(TheWorkspace()));
}

void MainWindowInput::CopyAreaCommand() {
  const AreaCopyRequest request = CopyAreaRequest(TheWorkspace());
  // No rectangle means the request was refused: the refusal is applied and the clipboard is left
  // alone.
  if (!request.inside) {
    window_.Apply(request.refusal);
    return;
  }
  const AreaRect& inner = *request.inside;
  // The copy is taken from the surface, so it holds what is drawn there at this moment, overlays
  // included.
  const QImage picture = window_.surface().copy(inner.left, inner.top, inner.width, inner.height);
  if (picture.isNull()) {
    window_.Apply(Told("", kSelectObjectError, true));
    return;
  }
  QGuiApplication::clipboard()->setImage(picture);
  window_.SnapshotClient();
}

}  // namespace voxtrel
