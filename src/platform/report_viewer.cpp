#include "platform/report_viewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>
#include <QWidget>

#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/tool_windows.h"
#include "sound/sound_file_messages.h"
#include "text/gbk.h"
#include "text/atomic_file.h"
#include "text/ipa_codes.h"

namespace voxtrel {

namespace {

QPointer<QWidget>& Viewer() {
  static QPointer<QWidget> viewer;
  return viewer;
}

QPlainTextEdit* ViewerText() {
  return Viewer() ? Viewer()->findChild<QPlainTextEdit*>(QStringLiteral("reportText")) : nullptr;
}

// F1 anywhere in the viewer: the help page of the command that showed the report.
class HelpKey : public QObject {
 public:
  HelpKey(QWidget* window, std::string keyword) : QObject(window), window_(window), keyword_(std::move(keyword)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
      return QObject::eventFilter(watched, event);
    }
    if (!OpenHelp(HelpDirectory(), keyword_)) {
      QMessageBox::critical(window_, QStringLiteral("Voxtrel"), QString::fromUtf8(kHelpFailedText));
    }
    return true;
  }

 private:
  QWidget* window_;
  std::string keyword_;
};


// The report's bytes as UTF-8 into a file the user names; a cancelled dialog saves nothing.
void SaveAsUtf8(const std::string& gbk_bytes, Dialogs& dialogs) {
  FileDialogRequest request;
  request.title = kSaveUtf8Text;
  request.filters = {{kSaveUtf8Filter, kSaveUtf8Pattern}};
  const std::optional<std::string> target = dialogs.SaveFile(request);
  if (!target || target->empty()) return;
  if (!WriteFileAtomically(*target, GbkToUtf8(gbk_bytes).text).ok()) {
    dialogs.Message(std::string(sound_text::kFileNameErrorCaption), std::string(sound_text::kSaveFailed),
                    MessageIcon::kError);
  }
}

}  // namespace

bool OpenTextReport(const std::string& path, const std::string& help_keyword, Dialogs* dialogs) {
  const QString file_path = QString::fromStdString(path);
  QFile file(file_path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // The reports are GBK with the IPA symbols as their codes of the user-defined row (vowel labels, group
  // names), which plain GBK would show as private-use characters.
  std::string text = IpaTextToUtf8(std::string_view(bytes.constData(), bytes.size()));
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  if (Viewer()) Viewer()->close();  // closing deletes it
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QFileInfo(file_path).fileName());
  auto* layout = new QVBoxLayout(window);
  auto* edit = new QPlainTextEdit(window);
  edit->setObjectName(QStringLiteral("reportText"));
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setFont(QFont(QStringLiteral("宋体"), 11));
  edit->setPlainText(shown);
  layout->addWidget(edit);
  auto* buttons = new QHBoxLayout;
  auto* open_button = new QPushButton(QStringLiteral("用系统编辑器打开"), window);
  auto* save_button = new QPushButton(QString::fromUtf8(kSaveUtf8Text), window);
  save_button->setObjectName(QStringLiteral("saveUtf8"));
  auto* close_button = new QPushButton(QStringLiteral("关闭"), window);
  buttons->addStretch();
  buttons->addWidget(open_button);
  buttons->addWidget(save_button);
  buttons->addWidget(close_button);
  layout->addLayout(buttons);
  // The file goes to the desktop's handler as a URL: no shell and no command line is built from the name.
  QObject::connect(open_button, &QPushButton::clicked, window, [file_path] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file_path).absoluteFilePath()));
  });
  // The bytes read when the report was shown: saving later gives what the viewer shows, even when the
  // report file has been rewritten meanwhile.
  const std::string report_bytes(bytes.constData(), static_cast<size_t>(bytes.size()));
  QObject::connect(save_button, &QPushButton::clicked, window, [report_bytes, dialogs, window] {
    if (dialogs) {
      SaveAsUtf8(report_bytes, *dialogs);
    } else {
      QtDialogs desktop(window);
      SaveAsUtf8(report_bytes, desktop);
    }
  });
  QObject::connect(close_button, &QPushButton::clicked, window, &QWidget::close);
  auto* help_key = new HelpKey(window, help_keyword);
  for (QObject* target : std::initializer_list<QObject*>{window, edit, open_button, save_button, close_button}) {
    target->installEventFilter(help_key);
  }
  window->resize(720, 560);
  window->show();
  Viewer() = window;
  RegisterToolWindow(window);
  return true;
}

QWidget* ReportViewerWindow() { return Viewer().data(); }

std::string ReportViewerText() {
  QPlainTextEdit* edit = ViewerText();
  return edit ? edit->toPlainText().toStdString() : std::string();
}

}  // namespace voxtrel
