/*
 * Shows help pages in a single browser window that is built on first use and reused while it stays
 * open. A request checks for the contents page, looks the keyword up in the index file, checks
 * that the resulting page exists, and only then creates or updates the window, so a failed request
 * leaves an open viewer as it was. The help folder kept here is separate state: opening uses the
 * folder passed in, not the stored one.
 */
#include "platform/help_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/tool_windows.h"

namespace voxtrel {

namespace {

constexpr char kContentsPage[] = "voxtrel.html";
constexpr char kContentsKeyword[] = "目录";

// A QPointer turns null by itself when its widget is destroyed. Since the window deletes itself on
// close, a null value here means that the next request has to build a new one.
QPointer<QWidget>& Viewer() {
  static QPointer<QWidget> viewer;
  return viewer;
}

// The page for a keyword from keywords.txt; the contents page for "目录" or an unknown keyword.
QString PageFor(const QDir& dir, const QString& keyword) {
  if (keyword == QString::fromUtf8(kContentsKeyword)) return QString::fromUtf8(kContentsPage);
  QFile index(dir.filePath(QStringLiteral("keywords.txt")));
  if (index.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&index);
    while (!in.atEnd()) {
      // A line counts only with exactly one tab in it, and the first line that matches the keyword
      // wins.
      const QStringList fields = in.readLine().split('\t');
      // Only plain page names: a keyword never leads out of the help folder.
      if (fields.size() == 2 && fields[0] == keyword && !fields[1].contains('/') && !fields[1].contains("..")) {
        return fields[1];
      }
    }
  }
  return QString::fromUtf8(kContentsPage);
}

}  // namespace

bool OpenHelp(const std::string& help_directory, const std::string& keyword) {
  const QDir dir(QString::fromStdString(help_directory));
  if (!QFileInfo(dir.filePath(QString::fromUtf8(kContentsPage))).isFile()) return false;
  const QString page = dir.filePath(PageFor(dir, QString::fromStdString(keyword)));
  // The index may name a page that is not there; this is reported as failure, without falling back
  // to the contents page.
  if (!QFileInfo(page).isFile()) return false;

  if (!Viewer()) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Voxtrel 帮助"));
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("helpBrowser"));
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser);
    window->resize(640, 600);
    Viewer() = window;
  }
  auto* browser = Viewer()->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
  // Set on each request, because the reused window may be asked for a different folder.
  browser->setSearchPaths({dir.absolutePath()});
  browser->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
  Viewer()->show();
  Viewer()->raise();
  RegisterToolWindow(Viewer());
  return true;
}

namespace {
std::string& HelpFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetHelpDirectory(const std::string& help_directory) { HelpFolder() = help_directory; }
const std::string& HelpDirectory() { return HelpFolder(); }

QWidget* HelpViewerWindow() { return Viewer().data(); }

// Reads the browser's current source, so after a followed link this is the page now shown, not the
// one first asked for.
std::string HelpViewerPage() {
  if (!Viewer()) return {};
  auto* browser = Viewer()->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
  return QFileInfo(browser->source().toLocalFile()).fileName().toStdString();
}

}  // namespace voxtrel
