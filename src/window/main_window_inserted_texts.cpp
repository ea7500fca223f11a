#include "window/main_window_inserted_texts.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <optional>
#include <sstream>
#include <string>

#include "labels/label_messages.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "views/label_drawing.h"
#include "window/client_widget.h"
#include "window/label_window.h"
#include "window/main_window.h"
#include "window/main_window_input.h"
#include "workspace/command_codes.h"
#include "workspace/inserted_text_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr char kInsertForm[] = "DIALOG7";
constexpr char kInsertEdit[] = "c1028";

// The dialog run for real, or operated by a line of text in scripts: the first word is the text of the
// edit field, each further word the id of a size button to check (1010, 1011, 1012); "cancel" cancels.
void RunInsertDialog(Dialogs& dialogs, InsertTextDialog& dialog) {
  if (!dialogs.OperatesFormsFromText()) {
    dialog.exec();
    return;
  }
  const std::optional<std::string> operations =
      dialogs.PromptText({kInsertForm, dialog.windowTitle().toStdString(), labels::kInsertPrompt, ""});
  if (!operations) {
    dialog.setResult(QDialog::Rejected);
    return;
  }
  std::istringstream words(*operations);
  std::string word;
  if (words >> word) dialog.findChild<QLineEdit*>(kInsertEdit)->setText(QString::fromStdString(word));
  while (words >> word) {
    if (auto* button = dialog.findChild<QRadioButton*>(QString::fromStdString("c" + word))) button->setChecked(true);
  }
  dialog.setResult(QDialog::Accepted);
}

// Mode 2's click: the text goes on the surface only; the next snapshot (40055, or a command that draws)
// decides whether it stays.
void PlaceAt(MainWindow& window, Dialogs& dialogs, int x, int y) {
  InsertTextDialog dialog(&window);
  RunInsertDialog(dialogs, dialog);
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
