/*
 * Changes pitch data in the workspace and asks for the view analysis to finish the work. The
 * frequency-domain pitch takes two calls: FrequencyPitchOfView computes it and sets the mode, then
 * AdoptViewFrequencyPitch writes it into the curves. The other commands work by marking curve
 * entries as PitchNotComputed.
 */
#include "workspace/pitch_commands.h"

#include <algorithm>

#include "workspace/view_analysis.h"

namespace voxtrel {

std::optional<ViewFreqPitchResult> FrequencyPitchOfView(Workspace& ws) {
  if (ws.SampleCount < kMinFrequencyPitchSamples) return std::nullopt;
  const SignalView view = ViewOf(ws);
  // The fast method's track of the view, as the view analysis left it in the pitch curve.
  const size_t first = static_cast<size_t>(std::clamp(view.FirstColumn(), 0, PitchCurveSize));
  // The offset is clamped because subspan past the end is undefined.
  const std::span<const float> fast_track = std::span<const float>(ws.PitchCurve).subspan(first);
  ViewFreqPitchResult freq = ViewFrequencyPitch(view, fast_track, ws.AmplitudePeak);
  ws.FreqPeriods = freq.periods;
  ws.AnalysisMode = mode::FrequencyDomainPitch;
  return freq;
}

WorkspaceChange AdoptViewFrequencyPitch(Workspace& ws, const ViewFreqPitchResult& freq) {
  WorkspaceChange change;
  // If the mode has changed since the computation, the result is dropped and the empty change
  // requests nothing.
  if (ws.AnalysisMode != mode::FrequencyDomainPitch) return change;
  const SignalView view = ViewOf(ws);
  StoreViewAmplitude(ws, ViewCurves(view));
  ViewPitchResult tracks;
  AdoptFrequencyPitch(view, freq, ws.PitchCurve, ws.PitchCurveBackup, tracks);
  // The curves now hold the adopted track at every analysed column: the view analysis takes it over.
  change.analyze_view = true;
  return change;
}

WorkspaceChange RepeatPitch(Workspace& ws) {
  const int32_t first = std::clamp(ViewOf(ws).FirstColumn(), 0, PitchCurveSize);
  // From column 200 the run ends before 1200, or at the end of the curve if that comes first.
  const int32_t end = std::min(first + kRepeatPitchColumns, PitchCurveSize);
  std::fill(ws.PitchCurve.begin() + first, ws.PitchCurve.begin() + end, PitchNotComputed);
  WorkspaceChange change;
  change.analyze_view = true;
  return change;
}

WorkspaceChange FastPitch(Workspace& ws) {
  ws.PitchAxisSemitones = false;
  if (ws.SampleRate != ws.AnalyzedRate) {
    const SignalView view = ViewOf(ws);
    const int32_t first = std::clamp(view.FirstColumn(), 0, PitchCurveSize);
    // Using first as the lower bound keeps the fill from running backwards.
    const int32_t end = std::clamp(view.EndColumn(), first, PitchCurveSize);
    std::fill(ws.PitchCurve.begin() + first, ws.PitchCurve.begin() + end, PitchNotComputed);
  }
  WorkspaceChange change;
  change.analyze_view = true;
  return change;
}

}  // namespace voxtrel
