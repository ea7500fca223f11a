#pragma once
// The main window's Praat items of the file menu: the pitch curve exported as a PitchTier and a Praat Pitch
// or PitchTier imported into it (workspace/praat_commands.h). The TextGrid items join them here.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;

void RegisterPraatHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
