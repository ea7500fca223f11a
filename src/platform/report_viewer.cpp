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
#include <QWidget>

#include "platform/help_viewer.h"
#include "platform/tool_windows.h"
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

}  // namespace

bool OpenTextReport(const std::string& path, const std::string& help_keyword) {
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
  auto* close_button = new QPushButton(QStringLiteral("关闭"), window);
  buttons->addStretch();
  buttons->addWidget(open_button);
  buttons->addWidget(close_button);
  layout->addLayout(buttons);
  // The file goes to the desktop's handler as a URL: no shell and no command line is built from the name.
  QObject::connect(open_button, &QPushButton::clicked, window, [file_path] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file_path).absoluteFilePath()));
  });
  QObject::connect(close_button, &QPushButton::clicked, window, &QWidget::close);
  auto* help_key = new HelpKey(window, help_keyword);
  for (QObject* target : std::initializer_list<QObject*>{window, edit, open_button, close_button}) {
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
