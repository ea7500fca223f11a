/*
 * Opens the pitch-correction views on a workspace and carries clicks, undo and harmonic steps over
 * to the frame functions that do the work. BeginCorrectionView has to come first, since it sets up
 * the CorrectionStroke and CorrectionTarget that the other calls use. Clicks and undo change
 * PitchTrack and PitchCurve in place, and mark the workspace unsaved only when something was
 * really changed.
 */
#include "workspace/correction_commands.h"

#include <span>

#include "frame/pitch_correction.h"
#include "workspace/command_codes.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {
namespace {

inline constexpr int kCorrectionColumnLeft = 20;  // x of view column 0

// A view of the workspace's own array, not a copy, so what the frame functions write through it
// lands in PitchCurve.
std::span<float> CurveOf(Workspace& ws) { return {ws.PitchCurve.data(), ws.PitchCurve.size()}; }

}  // namespace

// Any code other than kCorrectPitchCepstrum gives the narrow-band kind; a wrong command is not
// reported.
frame::CorrectionKind CorrectionKindOf(CommandCode command) {
  return command == kCorrectPitchCepstrum ? frame::CorrectionKind::kCepstrum : frame::CorrectionKind::kNarrowBand;
}

frame::CorrectionImage BeginCorrectionView(Workspace& ws, frame::CorrectionKind kind) {
  const CommandCode command =
      kind == frame::CorrectionKind::kCepstrum ? kCorrectPitchCepstrum : kCorrectPitchNarrowBand;
  const SpectrumSettingsEntry* settings = FindSpectrumSettings(command);
  frame::CorrectionImageRequest request;
  request.kind = kind;
  request.signal = {ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount)};
  request.sample_rate = ws.SampleRate;
  request.view_start = ws.ViewStart;
  request.view_length = ws.ViewLength;
  request.sel_end = ws.SelEnd;
  request.client_width = ws.ClientWidth;
  request.time_scale = ws.TimeScale;
  request.amplitude_peak = ws.AmplitudePeak;
  request.gain = settings->gain_base;
  frame::CorrectionImage image = frame::ComputeCorrectionImage(request);

  ws.AnalysisMode = settings->analysis_mode;
  ws.CorrectionStroke = {};
  ws.CorrectionTarget.kind = kind;
  ws.CorrectionTarget.harmonic_number = frame::kHarmonicNumberStart;
  // The decimation and column count come from the image just computed, so that later clicks are
  // judged by the same scale as the picture on screen.
  ws.CorrectionTarget.decimation = image.decimation;
  ws.CorrectionTarget.columns = image.columns;
  // The view's start as a column of the whole signal: sample 22050 at rate 11025 and time scale
  // 100 gives column 200. The product is taken in 64 bits because a late sample times the scale
  // can pass the 32-bit range.
  ws.CorrectionTarget.first_column =
      static_cast<int32_t>(static_cast<int64_t>(ws.ViewStart) * ws.TimeScale / ws.SampleRate);
  return image;
}

bool CorrectionClick(Workspace& ws, int x, int y) {
  if (!frame::OnCorrectionImage(y)) return false;
  // Only y has been tested so far: x = 20 gives column 0, and x = 19 passes on column -1.
  const frame::CorrectionPoint point{x - kCorrectionColumnLeft, frame::RowOfY(y)};
  const frame::StrokeResult r =
      frame::AddCorrectionPoint(ws.CorrectionStroke, ws.CorrectionTarget, point, ws.PitchTrack, CurveOf(ws));
  if (r != frame::StrokeResult::kDrawn) return false;
  // A hand correction is work no file holds yet: leaving the signal asks first.
  ws.Unsaved = true;
  return true;
}

void EndCorrection(Workspace& ws) { frame::EndCorrectionStroke(ws.CorrectionStroke); }

bool UndoCorrection(Workspace& ws) {
  if (!frame::UndoCorrectionPair(ws.CorrectionStroke, ws.CorrectionTarget, ws.PitchTrack, CurveOf(ws))) {
    return false;
  }
  ws.Unsaved = true;
  return true;
}

void StepHarmonicNumber(Workspace& ws, bool up) {
  ws.CorrectionTarget.harmonic_number = frame::NextHarmonicNumber(ws.CorrectionTarget.harmonic_number, up);
}

}  // namespace voxtrel
