#pragma once
// The pitch-correction views (40042 narrow band, 40108 cepstrum) as they change the workspace: the opening
// computes the reference image of the view and resets the stroke; the clicks, the right button and Z then
// correct the view's PitchTrack and PitchCurve, which is what the pitch band draws and a save writes.

#include "frame/correction_view.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

// The kind a command shows; the command must be 40042 or 40108.
frame::CorrectionKind CorrectionKindOf(CommandCode command);

// 40042 / 40108: AnalysisMode 10 or 28, a fresh stroke and target, and the image to draw (the window draws
// the view and the track over it, then snapshots).
frame::CorrectionImage BeginCorrectionView(Workspace& ws, frame::CorrectionKind kind);

// A left click at (x, y) on the image: true when a pair was drawn into the track (the window redraws it).
bool CorrectionClick(Workspace& ws, int x, int y);
// The right button ends the stroke.
void EndCorrection(Workspace& ws);
// Z: true when a pair was taken back.
bool UndoCorrection(Workspace& ws);
// Up / Down in the narrow-band view.
void StepHarmonicNumber(Workspace& ws, bool up);

}  // namespace voxtrel
