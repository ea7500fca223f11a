#include "window/form_runner.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <optional>
#include <sstream>

#include "platform/dialogs.h"

namespace voxtrel {

bool RunForm(Dialogs& dialogs, QDialog& dialog, const char* form, const std::vector<const char*>& edits,
             const std::string& prompt) {
  if (!dialogs.OperatesFormsFromText()) return dialog.exec() == QDialog::Accepted;
  const TextPromptRequest request{form, dialog.windowTitle().toStdString(), prompt, ""};
  const std::optional<std::string> operations = dialogs.PromptText(request);
  if (!operations) {
    dialog.setResult(QDialog::Rejected);
    return false;
  }
  std::istringstream words(*operations);
  std::string word;
  size_t next_edit = 0;
  while (words >> word) {
    if (word == "ok") continue;
    if (next_edit < edits.size()) {
      if (auto* edit = dialog.findChild<QLineEdit*>(edits[next_edit])) edit->setText(QString::fromStdString(word));
      ++next_edit;
      continue;
    }
    if (auto* button = dialog.findChild<QRadioButton*>(QString::fromStdString("c" + word))) button->setChecked(true);
  }
  dialog.setResult(QDialog::Accepted);
  return true;
}

}  // namespace voxtrel
