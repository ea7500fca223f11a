#include "workspace/start_commands.h"

#include <algorithm>

#include "audio/threshold_file.h"
#include "workspace/menu_rules.h"

namespace voxtrel {

WorkspaceChange CreateWorkspace(Workspace& ws, int screen_width, int screen_height, const CommandTable& table) {
  ws.ScreenWidth = static_cast<int16_t>(std::clamp(screen_width, 0, 32767));
  ws.ScreenHeight = static_cast<int16_t>(std::clamp(screen_height, 0, 32767));
  ws.SampleRate = DefaultSampleRate;
  ws.LeftMark = MarkUnset;
  ws.RightMark = MarkUnset;
  WorkspaceChange change;
  if (ws.ScreenWidth < kMinScreenWidth || ws.ScreenHeight < kMinScreenHeight) {
    change.messages.push_back({kSmallScreenCaption, kSmallScreen, true});
  }
  const ScreenLayout layout = LayoutForScreen(ws.ScreenWidth, ws.ScreenHeight);
  ws.ClientWidth = layout.ClientWidth;
  ws.ClientHeight = layout.ClientHeight;
  ws.MiddleHeight = layout.MiddleHeight;
  ws.DetailTop = layout.DetailTop;
  ws.DetailBaseline = layout.DetailBaseline;
  change.menu_state = StartMenuState(table);
  if (std::optional<RecordingLevels> levels = ReadThresholdFile(kThresholdFileName)) {
    ws.RecGain = levels->gain;
    ws.RecThreshold = levels->threshold;
  }
  ws.LiveTrace = ReadLiveSettings(LiveSettingsPath());
  ws.AnalysisMode = mode::StartScreen;
  return change;
}

}  // namespace voxtrel
