#include "workspace/display_commands.h"

#include "workspace/command_codes.h"

namespace voxtrel {

WorkspaceChange ToggleHints(Workspace& ws) {
  ws.HintsOn = ws.HintsOn ? 0 : 1;
  WorkspaceChange change;
  change.checks.push_back({kHintToggle, HintCheckRule(ws.HintsOn)});
  // The hints lie in all three bands, the pitch panel's among them: the bands are drawn afresh, with the
  // detail band's scale kept, so that no hint is left behind and none is drawn over another.
  if (ws.AnalysisMode == mode::Waveform) change.redraw = Redraw::kBands;
  change.snapshot = true;
  return change;
}

WorkspaceChange CycleCurveKind(Workspace& ws) {
  ws.CurveKind = static_cast<int16_t>((ws.CurveKind + 1) % curve_kind::kCount);
  ws.AnalysisMode = mode::Waveform;
  WorkspaceChange change;
  change.redraw = Redraw::kModePaint;
  change.snapshot = true;
  return change;
}

}  // namespace voxtrel
