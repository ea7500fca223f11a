#include "workspace/sound_commands.h"

#include "audio/gain_test.h"

namespace voxtrel {

WorkspaceChange RecordingStarted(Workspace& ws) {
  WorkspaceChange change;
  change.menu = RecordingStartRule();
  ws.AnalysisMode = mode::Recording;
  change.snapshot = true;
  return change;
}

WorkspaceChange GainTestStarted(Workspace& ws) {
  ws.RecGain = DefaultRecGain;
  ws.RecThreshold = DefaultRecThreshold;
  ws.AnalysisMode = mode::Recording;
  WorkspaceChange change;
  change.snapshot = true;
  return change;
}

WorkspaceChange RecordingBlock(const Workspace& ws) {
  WorkspaceChange change;
  if (ws.AnalysisMode == mode::Recording) change.menu = RecordingBlockRule();
  return change;
}

// The signal loaded before the session stays with its view and its menu; only the end of recording is
// shown in the menu. Without a signal the window shows the end of the session.
WorkspaceChange SessionDiscarded(Workspace& ws, const MenuState& before) {
  WorkspaceChange change;
  change.menu_state = before;
  change.menu = RecordingEndRule();
  ws.AnalysisMode = mode::Waveform;
  if (ws.SampleCount > 0) {
    change.redraw = Redraw::kModePaint;
  } else {
    ws.ViewLength = 0;
    ws.AmplitudePeak = 0;
  }
  change.snapshot = true;
  return change;
}

// A test cut short measured nothing: the levels in use before it come back.
WorkspaceChange GainTestStopped(Workspace& ws, const MenuState& before, const RecordingLevels& levels_before) {
  ws.RecGain = levels_before.gain;
  ws.RecThreshold = levels_before.threshold;
  return SessionDiscarded(ws, before);
}

WorkspaceChange GainTestEnded(Workspace& ws, const RecordingEnd& end, const MenuState& before) {
  WorkspaceChange change;
  change.menu_state = before;
  change.menu = RecordingEndRule();
  switch (end.gain_test.outcome) {
    case GainTestResult::Outcome::kTooLow:
      change.messages.push_back({"", kGainTooLowText, false});
      break;
    case GainTestResult::Outcome::kTooHigh:
      change.messages.push_back({"", kGainTooHighText, false});
      break;
    case GainTestResult::Outcome::kOk:
      // The recorder has written Thrsh.dat; when it could not, the values hold until the program ends.
      ws.RecGain = end.gain_test.levels.gain;
      ws.RecThreshold = end.gain_test.levels.threshold;
      break;
  }
  change.snapshot = true;
  return change;
}

PlaybackContext PlaybackContextOf(const Workspace& ws) {
  return {ws.RangeStart, ws.RangeEnd, ws.SelStart, ws.SelEnd, ws.SampleRate};
}

WorkspaceChange PlaybackStarted(Workspace& ws, bool whole_signal) {
  WorkspaceChange change;
  change.menu = PlaybackStartRule();
  // The selection stays: playing the whole signal is no reason to lose the stretch the user marked.
  if (whole_signal) {
    ws.ModeBeforePlayback = ws.AnalysisMode;
    ws.AnalysisMode = mode::PlayAll;
  }
  return change;
}

WorkspaceChange PlaybackEnded(Workspace& ws, bool played) {
  WorkspaceChange change;
  change.menu = PlaybackEndRule(PlaybackContextOf(ws));
  if (ws.AnalysisMode == mode::PlayAll) ws.AnalysisMode = ws.ModeBeforePlayback;
  // The waveform bands are drawn again over the playback display; any other mode's picture is put back by
  // the window, which kept it.
  if (played && ws.AnalysisMode == mode::Waveform) change.redraw = Redraw::kModePaint;
  change.snapshot = true;
  return change;
}

}  // namespace voxtrel
