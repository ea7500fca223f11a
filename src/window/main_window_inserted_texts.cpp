#include "window/main_window_inserted_texts.h"

#include <QString>
#include <optional>
#include <string>

#include "labels/label_messages.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "views/label_drawing.h"
#include "window/client_widget.h"
#include "window/label_window.h"
#include "window/form_runner.h"
#include "window/main_window.h"
#include "window/main_window_input.h"
#include "workspace/command_codes.h"
#include "workspace/inserted_text_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr char kInsertForm[] = "DIALOG7";
constexpr char kInsertEdit[] = "c1028";

// Mode 2's click: the text goes on the surface only; the next snapshot (40055, or a command that draws)
// decides whether it stays.
void PlaceAt(MainWindow& window, Dialogs& dialogs, int x, int y) {
  InsertTextDialog dialog(&window);
  // In scripts: the text of the edit field, then the id of a size button to check (1010, 1011, 1012).
  RunForm(dialogs, dialog, kInsertForm, {kInsertEdit}, labels::kInsertPrompt);
  const std::string text = dialog.text();
  if (text.empty()) return;
  Workspace& ws = TheWorkspace();
  if (!InsertTextAt(ws, x, y, text, dialog.size())) {
    window.Apply(Told("", labels::kInsertTableFull, false));
    return;
  }
  Canvas canvas(&window.mutable_surface());
  DrawInsertedText(canvas, ws.InsertedTexts.back(), labels::kPlacedTextWeight);
  window.client()->update();
}

void ShowInsertedTexts(MainWindow& window) {
  {
    Canvas canvas(&window.mutable_surface());
    DrawInsertedTexts(canvas, TheWorkspace().InsertedTexts);
  }
  window.SnapshotClient();
  window.client()->update();
}

}  // namespace

void RegisterInsertedTextHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                                  std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[kInsertText] = [&window] { window.Apply(EnterTextInsertion(TheWorkspace())); };
  handlers[kShowInsertedText] = [&window] { ShowInsertedTexts(window); };
  handlers[kClearInsertedText] = [&window] { window.Apply(ClearInsertedTexts(TheWorkspace())); };
  input.SetHandoffReaction(Handoff::kTextInsertion,
                           [&window, &dialogs](int x, int y) { PlaceAt(window, dialogs, x, y); });
}

}  // namespace voxtrel
