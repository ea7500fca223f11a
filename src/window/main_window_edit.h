#pragma once
// The main window's 编辑 menu and the channel swap of 选件 (40114): what each command does to the
// workspace is in workspace/editing.h. A handler calls its command, asks the question the command returns
// through Dialogs and calls it again with the answer, until the command has run; a question closed with
// No, Cancel or Esc ends the command there.

#include <cstdint>
#include <functional>
#include <map>

#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;
class MainWindow;

// 40001, 40002, 40003, 40004, 40006, 40007, 40026, 40036, 40040, 40102, 40114 and 40115 for the main
// window's handler table.
void RegisterEditHandlers(MainWindow& window, Dialogs& dialogs, std::map<CommandCode, std::function<void()>>& handlers);

// Shift + left click in the detail band with a clip on the clipboard: paste at `sample`, the detail-band
// sample of the click.
void PasteAtClick(MainWindow& window, Dialogs& dialogs, int32_t sample);

}  // namespace voxtrel
