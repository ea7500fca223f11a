#pragma once
// The main window's two pitch commands beside the spectral views, "基频（频域法）" (40005) and "再求一次音高"
// (40103): what they do to the workspace is in workspace/pitch_commands.h; here the frequency-domain
// track is drawn as the dots of the middle band, the client area captured and the question asked.

#include <functional>
#include <map>

#include "workspace/command_table.h"
#include "workspace/pitch_commands.h"

namespace voxtrel {

class Dialogs;
class MainWindow;


void FrequencyPitchCommand(MainWindow& window, Dialogs& dialogs);
void RepeatPitchCommand(MainWindow& window);

// Both commands for the main window's handler table.
void RegisterPitchViewCommands(MainWindow& window, Dialogs& dialogs,
                               std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
