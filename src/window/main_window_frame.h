#pragma once
// The main window's frame-window commands (the workspace half is workspace/frame_commands.h): the frame
// parameters (212), which follow the cursor as the selection moves, the two-frame comparison (40089) and
// the long-term average spectrum (40090), all shown in the one frame window.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;
class MainWindowInput;

void RegisterFrameHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                           std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
