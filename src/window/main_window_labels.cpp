#include "window/main_window_labels.h"

#include "window/label_window.h"
#include "window/main_window.h"
#include "window/main_window_audio.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {

void RegisterLabelHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  // The player is looked up when the command runs: the window's audio is made after its handlers.
  handlers[kLabels] = [&window, &dialogs] { OpenLabelWindow(TheWorkspace(), dialogs, window.audio().player()); };
}

}  // namespace voxtrel
