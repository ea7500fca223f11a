#pragma once
// The main window's statistics commands: pitch data (40050, 40051), the tone-statistics run (40029, 40030,
// 40035, 40031, 40032, and the mode-3 click that picks an item), its displays in the statistics window
// (40052, 40034, 40033, 40037) and the duration statistics (40074, 40076). What each does to the
// workspace and its files is in workspace/stats_commands.h; here the questions are asked, the overlays
// and tool window drawn and the reports shown.

#include <functional>
#include <map>

#include "workspace/command_table.h"

class QImage;

namespace voxtrel {

class Dialogs;
class MainWindow;

void RegisterStatsHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers);
// The notes of the run's modes (30, 31, 3) over the lower band; nothing in other modes.
void DrawRunNotes(QImage& surface);

}  // namespace voxtrel
