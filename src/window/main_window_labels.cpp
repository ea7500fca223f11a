#include "window/main_window_labels.h"

#include "labels/label_messages.h"
#include "platform/dialogs.h"
#include "text/regular_file.h"
#include "window/client_widget.h"
#include "window/label_window.h"
#include "window/main_window.h"
#include "window/main_window_audio.h"
#include "workspace/command_codes.h"
#include "workspace/label_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// 40078: the file asked for (the signal it replaces settled first), read whole and moved in.
void OpenIpaCommand(MainWindow& window, Dialogs& dialogs) {
  if (!window.SettleUnsavedWork()) return;
  FileDialogRequest request;
  request.title = labels::kIpaOpenTitle;
  request.filters = {{labels::kIpaFilterName, labels::kIpaFilterPattern}};
  request.must_exist = true;
  const std::optional<std::string> path = dialogs.OpenFile(request);
  window.client()->update();
  if (!path || path->empty()) return;
  const std::optional<std::vector<uint8_t>> bytes = ReadRegularFileBytes(*path);
  if (!bytes) {
    window.Apply(Told("", labels::kNoIpaFile, true));
    return;
  }
  window.Apply(OpenIpaFile(TheWorkspace(), *path, *bytes));
}

}  // namespace

void RegisterLabelHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  // The player is looked up when the command runs: the window's audio is made after its handlers.
  handlers[kLabels] = [&window, &dialogs] { OpenLabelWindow(TheWorkspace(), dialogs, window.audio().player()); };
  handlers[kOpenIpaFile] = [&window, &dialogs] { OpenIpaCommand(window, dialogs); };
}

}  // namespace voxtrel
