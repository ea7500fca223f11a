#pragma once
// The workspace halves of the two pitch commands beside the spectral views; the window draws and asks.
//
// "基频（频域法）" (40005): refused silently when the signal has fewer than 2000 samples. FrequencyPitchOfView
// computes the frequency-domain pitch of the view into FreqPeriods and sets AnalysisMode 16; the window
// shows it as the dots of the middle band and asks whether it should replace the fast method's track. On
// Yes, AdoptViewFrequencyPitch (only while the mode is still 16) recomputes the amplitude curve of the
// view, writes FreqPeriods as the view's track into PitchCurve and PitchCurveBackup, and asks for the view
// analysis, which takes the adopted track over.
//
// "基频（快速法）" (220): FastPitch below.
//
// "再求一次音高" (40103): RepeatPitch marks the 1000 entries of PitchCurve from the view's first column as
// not computed and asks for the view analysis, which runs the fast method over the view again.

#include <optional>

#include "workspace/view_freq_pitch.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kAdoptFrequencyPitchQuestion[] =
    "如果频域法的结果比原来（快速法）的结果好，\r\n可以选择“确定”,用频域法结代替原来的结果";
inline constexpr int kRepeatPitchColumns = 1000;
inline constexpr int32_t kMinFrequencyPitchSamples = 2000;

// Nothing when the signal is too short.
std::optional<ViewFreqPitchResult> FrequencyPitchOfView(Workspace& ws);
WorkspaceChange AdoptViewFrequencyPitch(Workspace& ws, const ViewFreqPitchResult& freq);
WorkspaceChange RepeatPitch(Workspace& ws);
// "基频（快速法）" (220): the pitch axis back to hertz and the view analysis again, which reuses the pitch of
// the view when every column of it is known at the rate it was analysed at, and computes it otherwise (the
// view's columns are marked not computed when the rate changed since, their periods belong to the old
// rate). It ends the frequency-domain pitch display (mode 16) with the bands of mode 1.
WorkspaceChange FastPitch(Workspace& ws);

}  // namespace voxtrel
