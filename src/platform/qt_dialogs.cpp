// The Qt side of Dialogs: real message boxes, file dialogs and the dialog forms.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/qt_translation.h"
#include "workspace/recent_files.h"
#include "ui_DIALOG3.h"
#include "ui_DIALOG4.h"
#include "ui_DIALOGK.h"
#include "ui_DIALOGN.h"
#include "ui_DIALOGR.h"

namespace voxtrel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The dialog's filter string: a label that already names its pattern in parentheses is used as it is;
// "*.*" means every file, which on this platform is "*" (a name need not contain a dot).
QString FilterString(const std::vector<FileFilter>& filters, int selected, QString* selected_out) {
  // Builds the list in Qt's form, with entries joined by ";;". The label "声音文件(*.wav)" with
  // pattern "*.wav" stays as it is, while a label "X" with "*.*" becomes "X (*)".
  QStringList parts;
  for (size_t i = 0; i < filters.size(); ++i) {
    const FileFilter& f = filters[i];
    QString part;
    if (f.pattern != "*.*" && f.label.ends_with("(" + f.pattern + ")")) {
      part = Q(f.label);
    } else {
      part = Q(f.label) + " (" + (f.pattern == "*.*" ? QStringLiteral("*") : Q(f.pattern)) + ")";
    }
    // The preselected filter has to be the finished entry text, since Qt matches it by string. An
    // index outside the list leaves the caller's string empty.
    if (static_cast<int>(i) == selected) *selected_out = part;
    parts << part;
  }
  return parts.join(QStringLiteral(";;"));
}

}  // namespace

DialogAnswer QtDialogs::Message(const std::string& caption, const std::string& text, MessageIcon icon,
                                MessageButtons buttons, bool topmost) {
  QMessageBox box(parent_);
  box.setWindowTitle(Q(MessageBoxTitle(caption)));
  // Line ends are reduced to the single "\n" Qt uses, and each tab becomes four spaces.
  box.setText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\t', QStringLiteral("    ")));
  switch (icon) {
    case MessageIcon::kNone: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::kError: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::kWarning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::kInformation: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::kQuestion: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MessageButtons::kOk: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::kYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::kOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      // Makes Escape and the window's close button count as Cancel in the three-button box.
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  // Has to come before exec, because changing window flags on a visible widget hides it.
  if (topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  switch (box.exec()) {
    case QMessageBox::Yes: return DialogAnswer::kYes;
    case QMessageBox::No: return DialogAnswer::kNo;
    case QMessageBox::Cancel: return DialogAnswer::kCancel;
    // OK has no case of its own, so an ordinary OK click also arrives here and gets kOk from the
    // last line. A Yes/No box that ends without either button counts as No.
    default:
      if (buttons == MessageButtons::kYesNoCancel) return DialogAnswer::kCancel;  // closed: nothing changes
      return buttons == MessageButtons::kYesNo ? DialogAnswer::kNo : DialogAnswer::kOk;
  }
}

std::string QtDialogs::StartFolder() const { return LoadLastFolder(folder_store_); }

// The folder is remembered for the next dialog; a store that cannot be written only forgets it.
void QtDialogs::Chosen(const std::string& path) const { (void)SaveLastFolder(folder_store_, path); }

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request) {
  QString selected;
  const QString filter = FilterString(request.filters, request.selected_filter, &selected);
  const QString folder = Q(StartFolder());
  if (!request.must_exist) {
    QFileDialog dialog(parent_, Q(request.title), folder, filter);
    dialog.selectNameFilter(selected);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string path = dialog.selectedFiles().front().toStdString();
    Chosen(path);
    return path;
  }
  const QString path = QFileDialog::getOpenFileName(parent_, Q(request.title), folder, filter, &selected);
  if (path.isEmpty()) return std::nullopt;
  Chosen(path.toStdString());
  return path.toStdString();
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request) {
  QString selected;
  const QString filter = FilterString(request.filters, request.selected_filter, &selected);
  // The program itself asks about nothing before overwriting (it appends ".wav" and writes), so the
  // dialog's own confirmation is kept.
  const QFileDialog::Options options =
      request.confirm_overwrite ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
  const QString path =
      QFileDialog::getSaveFileName(parent_, Q(request.title), Q(StartFolder()), filter, &selected, options);
  if (path.isEmpty()) return std::nullopt;
  Chosen(path.toStdString());
  return path.toStdString();
}

// Picks the generated form class by the form name and runs it modally. The dialog lives on the
// stack and owns the form's widgets, so the edit text is copied out before the function returns.
// In the forms that set a title, an empty one keeps the title designed into the form.
std::optional<std::string> QtDialogs::PromptText(const TextPromptRequest& request) {
  if (request.form == "DIALOG4") {
    QDialog dialog(parent_);
    Ui::DIALOG4 form;
    form.setupUi(&dialog);
    if (!request.title.empty()) dialog.setWindowTitle(Q(request.title));
    if (!request.label.empty()) form.c1009->setText(Q(request.label));
    form.c1008->setText(Q(request.initial));
    // With the initial text selected, typing replaces it at once.
    form.c1008->selectAll();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return form.c1008->text().toStdString();
  }
  if (request.form == "DIALOGR") {
    // The integer prompt: the label's two lines are the prompt's two painted lines.
    QDialog dialog(parent_);
    Ui::DIALOGR form;
    form.setupUi(&dialog);
    if (!request.title.empty()) dialog.setWindowTitle(Q(request.title));
    const QStringList lines = Q(request.label).split('\n');
    // value() gives an empty string for a missing index, so a one-line label is fine: the second
    // line is emptied and then hidden, leaving no blank row.
    form.promptLine1->setText(lines.value(0));
    form.promptLine2->setText(lines.value(1));
    form.promptLine2->setVisible(lines.size() > 1);
    form.c1000->setText(Q(request.initial));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return form.c1000->text().toStdString();
  }
  if (request.form == "DIALOGK") {
    // The label text: OK is its only way out, so closing it otherwise gives the empty text.
    QDialog dialog(parent_);
    Ui::DIALOGK form;
    form.setupUi(&dialog);
    dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
    form.c1000->setText(Q(request.initial));
    // The result of exec is ignored, so this form returns whatever the field holds however the
    // dialog ended, and never "nothing".
    dialog.exec();
    return form.c1000->text().toStdString();
  }
  if (request.form == "DIALOGN") {
    // The range-choice prompt: up to four painted lines above the edit field.
    QDialog dialog(parent_);
    Ui::DIALOGN form;
    form.setupUi(&dialog);
    if (!request.title.empty()) dialog.setWindowTitle(Q(request.title));
    const QStringList lines = Q(request.label).split('\n');
    QLabel* labels[] = {form.promptLine1, form.promptLine2, form.promptLine3, form.promptLine4};
    // A label of two lines fills the first two rows and hides the other two. Lines after the
    // fourth are not shown.
    for (int i = 0; i < 4; ++i) {
      labels[i]->setText(lines.value(i));
      labels[i]->setVisible(i < lines.size());
    }
    form.c1000->setText(Q(request.initial));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return form.c1000->text().toStdString();
  }
  // An unknown form name shows no dialog and looks to the caller like a cancelled prompt, so a new
  // form needs its own branch above.
  return std::nullopt;
}

// Everything shown comes from the form itself, and how the dialog was closed does not matter.
void QtDialogs::About() {
  QDialog dialog(parent_);
  Ui::DIALOG3 form;
  form.setupUi(&dialog);
  dialog.exec();
}

}  // namespace voxtrel
