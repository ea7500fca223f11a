#pragma once
// The main window's inserted texts: 40053 enters mode 2, whose click asks InsertTextDialog for a text and
// writes it on the surface; 40054 clears the table; 40055 writes the table again and keeps it in the
// backing store.

#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;
class MainWindowInput;

void RegisterInsertedTextHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                                  std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
