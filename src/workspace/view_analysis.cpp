/*
 * Brings the workspace's curves, pitch tracks and mode into line with the view on show. The
 * amplitude step and the pitch step share PitchCurve: the first asks whether the view is known
 * there, the second may fill it. The returned WorkspaceChange carries the notices and drawing
 * requests; for a short view it comes back as constructed, though rate, pitch and axis are already
 * updated.
 */
#include "workspace/view_analysis.h"

#include <algorithm>

#include "workspace/view_pitch.h"

namespace voxtrel {

BandCurves ViewCurves(const SignalView& view) {
  return ComputeBandCurves(view.signal, view.view_start, view.view_length, view.sample_rate, view.time_scale);
}

void StoreViewAmplitude(Workspace& ws, const BandCurves& curves) {
  ws.AmplitudePeak = curves.amplitude_peak;
  // A narrower view than the last would otherwise leave old columns behind its end.
  std::fill(ws.AmplitudeCurve.begin(), ws.AmplitudeCurve.end(), 0);
  std::copy_n(curves.amplitude.begin(), std::min(curves.amplitude.size(), ws.AmplitudeCurve.size()),
              ws.AmplitudeCurve.begin());
}

WorkspaceChange AnalyzeView(Workspace& ws, PitchExtractor& extractor) {
  ws.AnalyzedRate = ws.SampleRate;
  const SignalView view = ViewOf(ws);
  // Must precede AnalyzeViewPitch, which writes the view's columns into PitchCurve and so would
  // make them look known here.
  if (!ViewPitchKnown(ColumnsOfView(view), ws.PitchCurve)) StoreViewAmplitude(ws, ViewCurves(view));
  ViewPitchResult pitch = AnalyzeViewPitch(view, ws.PitchCurve, ws.PitchCurveBackup, extractor);
  ws.PitchTrack = std::move(pitch.pitch_track);
  ws.PitchRawTrack = std::move(pitch.raw_track);
  ws.DetailStep = DetailStepFor(ws.SampleRate, ws.TimeScale);
  ws.PitchAxisSemitones = false;  // the hertz axis of the pitch panel

  WorkspaceChange change;
  if (ws.ViewLength < kMinAnalyzedView) return change;
  ws.AnalysisMode = mode::Waveform;
  StoreViewAmplitude(ws, ViewCurves(view));
  ws.DetailDivisor = DetailDivisor(ws.AmplitudePeak);
  if (ws.AmplitudePeak < kMinAmplitudePeak) change.messages.push_back({"", kNoWaveform, true});
  // Keyed on the rate itself, so a return to a rate noticed before the last one brings the notice
  // again.
  if (ws.SampleRate > kHighRateNoticeAbove && ws.HighRateNoticedFor != ws.SampleRate) {  // once per signal
    ws.HighRateNoticedFor = ws.SampleRate;
    change.messages.push_back({kNoticeCaption, kHighRateNotice, false});
  }
  ++ws.AnalyzeRuns;
  if (ws.TwoChannelLoaded && ws.AnalyzeRuns <= kChannelOneNoticeRuns) {
    change.messages.push_back({kNoticeCaption, kChannelOneNotice, false});
  }
  change.redraw = Redraw::kBands;
  change.snapshot = true;
  return change;
}

}  // namespace voxtrel
