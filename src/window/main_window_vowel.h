#pragma once
// The main window's vowel-chart commands (the workspace half is workspace/vowel_commands.h): the point chart
// of mode 26 with its click and the keys L and M, the segment chart window, the formant and chart files,
// the mean vowels and the vowel statistics. Each handler asks its questions through Dialogs (a script
// operates the dialog forms by a line of text: the control id of a radio button, or the edit fields'
// texts separated by blanks), calls the workspace function and draws what it says.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;
class MainWindowInput;

void RegisterVowelHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                           std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
