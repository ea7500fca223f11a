#include "platform/report_viewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/tool_windows.h"
#include "text/gbk.h"

namespace voxtrel {

namespace {

QPointer<QWidget>& Viewer() {
  static QPointer<QWidget> viewer;
  return viewer;
}

QPlainTextEdit* ViewerText() {
  return Viewer() ? Viewer()->findChild<QPlainTextEdit*>(QStringLiteral("reportText")) : nullptr;
}

}  // namespace

bool OpenTextReport(const std::string& path) {
  const QString file_path = QString::fromStdString(path);
  QFile file(file_path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  std::string text = GbkToUtf8(std::string_view(bytes.constData(), bytes.size())).text;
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
