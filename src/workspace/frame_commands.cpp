#include "workspace/frame_commands.h"

#include "frame/lta.h"

namespace voxtrel {
namespace {

std::span<const int16_t> SignalOf(const Workspace& ws) {
  return {ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount)};
}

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
  start.signal = SignalOf(ws);
  start.left_mark = ws.LeftMark;
  start.right_mark = ws.RightMark;
  return start;
}

}  // namespace voxtrel
