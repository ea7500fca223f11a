#pragma once
// The start of the program: the main window's create handler on a fresh workspace. SampleRate 11,025 Hz,
// no marks, the layout derived from the screen (a screen below 1024 × 720 brings a warning, and the rest
// still runs), the menu of the start (rule 1), the recording levels from Thrsh.dat when it can be read,
// and the start screen (mode 0).

#include "workspace/command_table.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kSmallScreenCaption[] = "警告";
inline constexpr char kSmallScreen[] = "显示器分辨率不低于1024*720!";
inline constexpr int kMinScreenWidth = 1024;   // pixels
inline constexpr int kMinScreenHeight = 720;   // pixels

WorkspaceChange CreateWorkspace(Workspace& ws, int screen_width, int screen_height, const CommandTable& table);

}  // namespace voxtrel
