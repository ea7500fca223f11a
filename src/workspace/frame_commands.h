#pragma once
// The commands of the frame window as they change the workspace: the frame parameters at the cursor (212),
// the comparison of the frames at the two marks (40089) and the long-term average spectrum between them
// (40090). Each either refuses (a change to show) or leaves the main window in the waveform mode and hands
// the window what the frame window is to show; the frame window itself does the measuring.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/consonant.h"
#include "frame/frame_parameters.h"
#include "frame/glottal_wave.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

// What the frame parameters show for the workspace as it stands (the cursor is SelStart); also what the
// window passes again whenever the selection moves.
frame::FrameParametersInput FrameParametersOf(const Workspace& ws);

// 212: nothing (silently) when the cursor is closer than one frame to the end of the signal; otherwise the
// mode before is kept in SavedMode and the main window shows the waveform.
std::optional<frame::FrameParametersInput> BeginFrameParameters(Workspace& ws);

// 40089: the refusal (the message and a snapshot) unless both marks choose two frames.
struct TwoFrameStart {
  WorkspaceChange change;
  std::optional<frame::TwoFrameInput> input;  // voiced is asked by the frame window
};
TwoFrameStart BeginTwoFrames(Workspace& ws);

// 40090: the refusal unless the marks hold a long enough stretch.
struct LtaStart {
  WorkspaceChange change;
  bool allowed = false;
  std::span<const int16_t> signal;
  int32_t left_mark = 0, right_mark = 0;
};
LtaStart BeginLta(Workspace& ws);

// 40067, once the window has drawn the overview (its AmplitudePeak is the view's): the glottal wave at
// SelStart; the change snapshots what the window drew and tells when the stretch is not voiced.
struct GlottalWaveResult {
  WorkspaceChange change;
  frame::GlottalWave wave;
};
GlottalWaveResult GlottalWaveOf(const Workspace& ws);

// 40095 and 40096 refuse outside 16000 … 22050 Hz, or nothing.
std::optional<WorkspaceChange> RefuseConsonantRate(const Workspace& ws);

// 40095 after the rate check and the overview: mode 9 and the consonant frame at SelStart; the change
// snapshots what the window drew and warns of a low centre of gravity.
struct ConsonantFrameResult {
  WorkspaceChange change;
  frame::ConsonantFrame frame;
};
ConsonantFrameResult ConsonantFrameOf(Workspace& ws);

// 40096 after the rate check: the segment of the selection or the range (the range, when chosen, becomes
// SelStart/SelEnd), mode 9 and its series; or the refusal when neither defines one.
struct ConsonantSegmentResult {
  WorkspaceChange change;  // the refusal, or the overview to draw first
  bool defined = false;
  std::vector<frame::ConsonantPoint> points;
};
ConsonantSegmentResult BeginConsonantSegment(Workspace& ws);
// The result of the save after "Yes" to kSaveConsonantQuestion.
WorkspaceChange SaveConsonantData(const std::string& path, std::span<const frame::ConsonantPoint> points);

// 40109: the consonant data of `path` written as the report Cons.txt in the current folder; `report` says
// the window may open it.
struct ConsonantReportResult {
  WorkspaceChange change;
  bool report = false;
};
ConsonantReportResult ShowConsonantData(const std::string& path);

}  // namespace voxtrel
