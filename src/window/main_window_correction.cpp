/*
 * Shows a reference image with the pitch track over it and lets mouse strokes and keys correct
 * that track. Opening a view analyses once and keeps the image; later input changes the workspace
 * and redraws from the kept picture. The handlers registered at the end share a single command
 * object, which holds this state between calls.
 */
#include "window/main_window_correction.h"

#include <QImage>
#include <memory>

#include "platform/canvas.h"
#include "views/correction_drawing.h"
#include "window/main_window.h"
#include "window/main_window_input.h"
#include "workspace/command_codes.h"
#include "workspace/correction_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

class CorrectionCommands {
 public:
  explicit CorrectionCommands(MainWindow& window) : w_(window) {}

  void Open(frame::CorrectionKind kind);  // kCorrectPitchNarrowBand, kCorrectPitchCepstrum
  void Click(int x, int y);
  void End();
  void Undo();
  void Step(bool up);

 private:
  bool Showing() const;
  void DrawView();
  void DrawTrack();

  MainWindow& w_;
  // The image and its picture are kept so that the track can be redrawn without analysing again.
  frame::CorrectionImage image_;
  QImage picture_;
};

// Input counts only after a view was opened and while one of the two correction modes is on; a
// kept picture alone is not enough, since the mode may have moved on.
bool CorrectionCommands::Showing() const {
  const int16_t m = TheWorkspace().AnalysisMode;
  return !picture_.isNull() && (m == mode::PitchCorrectionSpectrum || m == mode::PitchCorrectionCepstrum);
}

void CorrectionCommands::Open(frame::CorrectionKind kind) {
  image_ = BeginCorrectionView(TheWorkspace(), kind);
  picture_ = CorrectionPicture(image_);
  DrawView();
}

void CorrectionCommands::DrawView() {
  const Workspace& ws = TheWorkspace();
  {
    Canvas canvas(&w_.mutable_surface());
    DrawCorrectionView(canvas, image_, picture_, ws.CorrectionTarget.kind, ws.CorrectionTarget.harmonic_number,
                       ws.SampleRate, ws.ClientWidth);
  }
  // The track goes on last, because the view drawn before it would cover it.
  DrawTrack();
}

void CorrectionCommands::DrawTrack() {
  const Workspace& ws = TheWorkspace();
  {
    Canvas canvas(&w_.mutable_surface());
    DrawCorrectionTrack(canvas, picture_, ws.PitchTrack, ws.CorrectionTarget.kind,
                        ws.CorrectionTarget.harmonic_number, ws.CorrectionTarget.decimation, ws.ClientWidth);
  }
  // The mode's paint puts this picture back.
  w_.SnapshotClient();
}

void CorrectionCommands::Click(int x, int y) {
  // The track is redrawn only when the click reports a change.
  if (Showing() && CorrectionClick(TheWorkspace(), x, y)) DrawTrack();
}

void CorrectionCommands::End() {
  if (Showing()) EndCorrection(TheWorkspace());
}

void CorrectionCommands::Undo() {
  if (Showing() && UndoCorrection(TheWorkspace())) DrawTrack();
}

void CorrectionCommands::Step(bool up) {
  if (!Showing()) return;
  StepHarmonicNumber(TheWorkspace(), up);
  // The harmonic number also enters the drawing of the view, so redrawing the track alone would
  // not do.
  DrawView();
}

}  // namespace

void RegisterCorrectionHandlers(MainWindow& window, MainWindowInput& input,
                                std::map<CommandCode, std::function<void()>>& handlers) {
  // Each lambda holds a share, so the object lives as long as any handler does; the window it
  // refers to must outlive them.
  auto c = std::make_shared<CorrectionCommands>(window);
  handlers[kCorrectPitchNarrowBand] = [c] { c->Open(frame::CorrectionKind::kNarrowBand); };
  handlers[kCorrectPitchCepstrum] = [c] { c->Open(frame::CorrectionKind::kCepstrum); };
  input.SetHandoffReaction(Handoff::kPitchCorrectionStroke, [c](int x, int y) { c->Click(x, y); });
  input.SetHandoffReaction(Handoff::kPitchCorrectionEnd, [c](int, int) { c->End(); });
  input.SetHandoffReaction(Handoff::kPitchCorrectionUndo, [c](int, int) { c->Undo(); });
  input.SetKeyStepReaction(Handoff::kPitchCorrectionScale, [c](bool up) { c->Step(up); });
}

}  // namespace voxtrel
