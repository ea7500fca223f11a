/*
 * Runs the commands that measure a frame, a pair of frames, a stretch of signal or a consonant,
 * and shows the result either in the frame window or as a drawing on the main window's surface.
 * Each handler first asks a workspace function for its input or result; that answer decides
 * whether anything is opened or drawn, and the change it carries goes to the main window's Apply.
 * The handlers share one FrameCommands object, which also refreshes an open parameter display
 * after the selection may have moved.
 */
#include "window/main_window_frame.h"

#include <memory>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/report_viewer.h"
#include "views/frame_band_drawing.h"
#include "window/frame_window.h"
#include "window/main_window.h"
#include "window/main_window_input.h"
#include "workspace/command_codes.h"
#include "workspace/frame_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr char kConsonantHelpKeyword[] = "辅音参数";

class FrameCommands {
 public:
  FrameCommands(MainWindow& window, Dialogs& dialogs) : w_(window), dialogs_(dialogs) {}

  void FrameParametersCommand();  // kFrameParameters
  void TwoFramesCommand();        // kCompareFrames
  void LtaCommand();              // kLongTermSpectrum
  void GlottalWaveCommand();      // kGlottalWave
  void ConsonantFrameCommand();   // kConsonantFrame
  void ConsonantSegmentCommand(); // kConsonantSegment
  void ConsonantDataCommand();    // kShowConsonantData
  // The frame parameters measure at SelStart: an open display follows the cursor.
  void SelectionMaybeMoved();

 private:
  MainWindow& w_;
  Dialogs& dialogs_;
};

void FrameCommands::FrameParametersCommand() {
  // An empty input ends the command quietly: there is no change to apply and an open frame window
  // stays as it is.
  const std::optional<frame::FrameParametersInput> input = BeginFrameParameters(TheWorkspace());
  if (!input) return;
  OpenFrameWindow(frame::FrameWindowMode::kFrameParameters, dialogs_)->ShowFrameParameters(*input);
}

void FrameCommands::TwoFramesCommand() {
  const TwoFrameStart start = BeginTwoFrames(TheWorkspace());
  // The change is applied only when no input came back. With an input the frame window alone shows
  // the outcome and the main window is left as it was.
  if (!start.input) {
    w_.Apply(start.change);
    return;
  }
  OpenFrameWindow(frame::FrameWindowMode::kTwoFrames, dialogs_)->ShowTwoFrames(*start.input);
}

void FrameCommands::LtaCommand() {
  Workspace& ws = TheWorkspace();
  const LtaStart start = BeginLta(ws);
  if (!start.allowed) {
    w_.Apply(start.change);
    return;
  }
  OpenFrameWindow(frame::FrameWindowMode::kComputeLta, dialogs_)
      ->ComputeLta({start.signal, ws.SampleRate, start.left_mark, start.right_mark});
}

void FrameCommands::GlottalWaveCommand() {
  // The overview is redrawn before the wave is computed and drawn. In the opposite order the
  // redraw would run over the wave just drawn.
  w_.Apply(Redrawn(Redraw::kOverview));
  const Workspace& ws = TheWorkspace();
  const GlottalWaveResult r = GlottalWaveOf(ws);
  // An unvoiced result draws nothing, but its change is still applied below.
  if (r.wave.voiced) {
    Canvas canvas(&w_.mutable_surface());
    DrawGlottalWave(canvas, r.wave.g, r.wave.width, r.wave.display_start, ws.ClientWidth, ws.ClientHeight);
  }
  w_.Apply(r.change);
}

void FrameCommands::ConsonantFrameCommand() {
  Workspace& ws = TheWorkspace();
  // The rate is tested before the redraw, so a refused command leaves the picture as it stands.
  if (std::optional<WorkspaceChange> refusal = RefuseConsonantRate(ws)) {
    w_.Apply(*refusal);
    return;
  }
  w_.Apply(Redrawn(Redraw::kOverview));
  const ConsonantFrameResult r = ConsonantFrameOf(ws);
  {
    // The block ends the canvas before Apply works on the same surface.
    Canvas canvas(&w_.mutable_surface());
    DrawConsonantFrame(canvas, r.frame, ws.DetailTop, ws.ClientWidth, ws.ClientHeight);
  }
  w_.Apply(r.change);
}

void FrameCommands::ConsonantSegmentCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseConsonantRate(ws)) {
    w_.Apply(*refusal);
    return;
  }
  const ConsonantSegmentResult r = BeginConsonantSegment(ws);
  // The change is applied whether or not the segment is defined; only the drawing and the offer to
  // save depend on r.defined.
  w_.Apply(r.change);
  if (!r.defined) return;
  {
    Canvas canvas(&w_.mutable_surface());
    DrawConsonantSegment(canvas, r.points, ws.DetailTop, ws.ClientWidth, ws.ClientHeight);
  }
  // The drawing is put in the backing store before the question opens, so it is kept while the
  // dialogs are up and also after a No.
  w_.SnapshotClient();
  if (dialogs_.Message(frame::kSaveConsonantCaption, frame::kSaveConsonantQuestion, MessageIcon::kQuestion,
                       MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return;
  }
  FileDialogRequest request;
  request.title = frame::kConsonantSaveTitle;
  request.filters = {{frame::kConsonantFilter, "*.con"}};
  request.confirm_overwrite = true;
  const std::optional<std::string> path = dialogs_.SaveFile(request);
  // A cancelled dialog and an empty name both end here with nothing written; the segment stays on
  // display.
  if (!path || path->empty()) return;
  w_.Apply(SaveConsonantData(*path, r.points));
}

void FrameCommands::ConsonantDataCommand() {
  FileDialogRequest request;
  request.title = frame::kConsonantOpenTitle;
  request.filters = {{frame::kConsonantFilter, "*.con"}};
  request.must_exist = true;
  const std::optional<std::string> path = dialogs_.OpenFile(request);
  if (!path || path->empty()) return;
  const ConsonantReportResult r = ShowConsonantData(*path);
  w_.Apply(r.change);
  // r.report only tells whether there is something to show. The viewer gets the fixed report name,
  // not the path the user chose.
  if (r.report) OpenTextReport(frame::kConsonantReportName, kConsonantHelpKeyword);
}

void FrameCommands::SelectionMaybeMoved() {
  FrameWindow* window = CurrentFrameWindow();
  // Does nothing when no frame window is open or when it shows another mode, so a two-frame or
  // long-term display is not replaced as the cursor moves.
  if (!window || window->mode() != frame::FrameWindowMode::kFrameParameters) return;
  window->ShowFrameParameters(FrameParametersOf(TheWorkspace()));
}

}  // namespace

void RegisterFrameHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  // The lambdas keep this object alive through the shared pointer, but it holds plain references:
  // the window and the dialogs must outlive the handler table and the observer.
  auto commands = std::make_shared<FrameCommands>(window, dialogs);
  handlers[kFrameParameters] = [commands] { commands->FrameParametersCommand(); };
  handlers[kCompareFrames] = [commands] { commands->TwoFramesCommand(); };
  handlers[kLongTermSpectrum] = [commands] { commands->LtaCommand(); };
  handlers[kGlottalWave] = [commands] { commands->GlottalWaveCommand(); };
  handlers[kConsonantFrame] = [commands] { commands->ConsonantFrameCommand(); };
  handlers[kConsonantSegment] = [commands] { commands->ConsonantSegmentCommand(); };
  handlers[kShowConsonantData] = [commands] { commands->ConsonantDataCommand(); };
  // Added, not set: the set observer is a single slot, and setting it here would replace the one
  // already there.
  input.AddSelectionObserver([commands] { commands->SelectionMaybeMoved(); });
}

}  // namespace voxtrel
