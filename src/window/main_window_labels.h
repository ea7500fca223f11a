#pragma once
// The main window's label commands: 40105 opens the label editor (window/label_window.h) over the
// workspace's recording, with the window's dialogs and its one player.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;

void RegisterLabelHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
