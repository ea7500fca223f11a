/*
 * Decides whether a frame command may run at the current cursor, marks or range, and packs what
 * the frame code needs. An accepted command generally sets AnalysisMode and returns its input or
 * result; a refusal comes back as a message or an empty optional, with the workspace unchanged.
 * The signal is passed as a span over SignalBuffer, not as a copy, so a returned input is usable
 * only while that buffer stays in place.
 */
#include "workspace/frame_commands.h"

#include "frame/lta.h"
#include "vowel/file_store.h"

namespace voxtrel {
namespace {

std::span<const int16_t> SignalOf(const Workspace& ws) {
  return {ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount)};
}

// The mode must be saved before it is overwritten. A second call in a row would save Waveform and
// lose the mode to return to.
void LeaveForWaveform(Workspace& ws) {
  ws.SavedMode = ws.AnalysisMode;
  ws.AnalysisMode = mode::Waveform;
}

}  // namespace

frame::FrameParametersInput FrameParametersOf(const Workspace& ws) {
  frame::FrameParametersInput in;
  in.signal = SignalOf(ws);
  in.sample_rate = ws.SampleRate;
  in.sel_start = ws.SelStart;
  in.view_start = ws.ViewStart;
  in.time_scale = ws.TimeScale;
  in.amplitude_peak = ws.AmplitudePeak;
  in.pitch_track = ws.PitchTrack;
  in.freq_periods = ws.FreqPeriods;
  return in;
}

std::optional<frame::FrameParametersInput> BeginFrameParameters(Workspace& ws) {
  const int frame_length = frame::FrameParametersLength(ws.SampleRate);
  // With 10000 samples and a frame of 400, a cursor at 9599 passes and 9600 is refused. A signal
  // no longer than one frame refuses every cursor.
  if (ws.SelStart < 0 || ws.SelStart >= ws.SampleCount - frame_length) return std::nullopt;
  LeaveForWaveform(ws);
  return FrameParametersOf(ws);
}

TwoFrameStart BeginTwoFrames(Workspace& ws) {
  TwoFrameStart start;
  if (!frame::TwoFramesAllowed(ws.LeftMark, ws.RightMark, ws.SampleCount, ws.SampleRate)) {
    start.change = Told("", frame::kTwoFrameRefusal, false);
    start.change.snapshot = true;
    return start;
  }
  // SavedMode is left as it was here, unlike in BeginLta and BeginFrameParameters.
  ws.AnalysisMode = mode::Waveform;
  frame::TwoFrameInput in;
  in.signal = SignalOf(ws);
  in.sample_rate = ws.SampleRate;
  in.left_mark = ws.LeftMark;
  in.right_mark = ws.RightMark;
  in.amplitude_peak = ws.AmplitudePeak;
  start.input = in;
  return start;
}

LtaStart BeginLta(Workspace& ws) {
  LtaStart start;
  if (!frame::LtaSelectionAllowed(ws.LeftMark, ws.RightMark, ws.SampleRate)) {
    start.change = Told("", frame::kLtaSelectionMessage, false);
    return start;
  }
  LeaveForWaveform(ws);
  start.allowed = true;
  // The whole signal is handed over, so the marks stay indexes from its first sample.
  start.signal = SignalOf(ws);
  start.left_mark = ws.LeftMark;
  start.right_mark = ws.RightMark;
  return start;
}

GlottalWaveResult GlottalWaveOf(const Workspace& ws) {
  GlottalWaveResult r;
  r.wave = frame::EstimateGlottalWave({SignalOf(ws), ws.SampleRate, ws.SelStart, ws.PitchCurve, ws.ClientWidth});
  if (!r.wave.voiced) r.change = Told("", frame::kNotVoicedMessage, false);
  // Set after the message, because assigning the result of Told replaces the whole change and
  // would drop a flag set earlier.
  r.change.snapshot = true;
  return r;
}

// An empty result means the rate is accepted. The consonant functions below do not test the rate
// themselves, so this has to be asked first.
std::optional<WorkspaceChange> RefuseConsonantRate(const Workspace& ws) {
  if (frame::ConsonantRateAllowed(ws.SampleRate)) return std::nullopt;
  return Told(frame::kConsonantRateCaption, frame::kConsonantRateMessage, true);
}

ConsonantFrameResult ConsonantFrameOf(Workspace& ws) {
  ConsonantFrameResult r;
  ws.AnalysisMode = mode::ConsonantParameters;
  r.frame = frame::ConsonantFrameAt(SignalOf(ws), ws.SampleRate, ws.SelStart);
  if (frame::LowGravity(r.frame)) r.change = Told("", frame::kLowGravityMessage, false);
  r.change.snapshot = true;
  return r;
}

ConsonantSegmentResult BeginConsonantSegment(Workspace& ws) {
  ConsonantSegmentResult r;
  // Resolved before anything is written, so a refusal leaves the selection and the mode alone.
  const std::optional<frame::Segment> segment =
      frame::ConsonantSegment({ws.SelStart, ws.SelEnd}, {ws.RangeStart, ws.RangeEnd}, ws.SampleRate);
  if (!segment) {
    r.change = Told(frame::kConsonantUndefinedCaption, frame::kConsonantUndefinedMessage, false);
    return r;
  }
  // The selection takes the resolved segment, so it matches the stretch that the series is
  // measured on.
  ws.SelStart = segment->start;
  ws.SelEnd = segment->end;
  ws.AnalysisMode = mode::ConsonantParameters;
  r.defined = true;
  r.change.redraw = Redraw::kOverviewWithoutPitch;
  r.points = frame::ConsonantSeries(SignalOf(ws), ws.SampleRate, *segment);
  return r;
}

WorkspaceChange SaveConsonantData(const std::string& path, std::span<const frame::ConsonantPoint> points) {
  // An empty change means success, with nothing to show.
  if (frame::SaveConsonantFile(path, points)) return {};
  return Told("", frame::kConsonantCannotCreate, true);
}

ConsonantReportResult ShowConsonantData(const std::string& path) {
  ConsonantReportResult r;
  const std::optional<std::vector<frame::ConsonantPoint>> points = frame::LoadConsonantFile(path);
  if (!points) {
    r.change = Told("", frame::kConsonantNoFile, true);
    return r;
  }
  // The report is written only from data that loaded, and the report flag is set only once the
  // write succeeded.
  if (!vowel::WriteReport(frame::kConsonantReportName, frame::ConsonantReport(*points))) {
    r.change = Told("", frame::kConsonantReportError, true);
    return r;
  }
  r.change.snapshot = true;
  r.report = true;
  return r;
}

}  // namespace voxtrel
