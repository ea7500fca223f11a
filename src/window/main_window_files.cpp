// Files from outside the open dialog: the recent-file items of the file menu, files dropped on the window
// and files named on the command line. Each opens through the path of command 110, its unsaved-work
// question included.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/dialogs.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"

namespace voxtrel {

namespace {

// "&1 /home/u/ma3.wav": the slot's number as its mnemonic, an ampersand of the path shown as itself.
QString RecentItemText(size_t slot, const std::string& path) {
  QString shown = QString::fromStdString(path);
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1 ").arg(slot + 1) + shown;
}

}  // namespace

void MainWindow::SyncRecentItems() {
  const std::vector<std::string>& paths = recent_.paths();
  for (size_t slot = 0; slot < kMaxRecentFiles; ++slot) {
    const auto found = actions_.find(kRecentFileItems[slot]);
    if (found == actions_.end()) continue;
    QAction* action = found->second;
    const bool used = slot < paths.size();
    action->setVisible(used);
    if (used) action->setText(RecentItemText(slot, paths[slot]));
  }
  if (recent_menu_) recent_menu_->menuAction()->setEnabled(!paths.empty());
}

void MainWindow::ReportRecentStore(const FileWriteResult& written) {
  if (written.ok() || recent_store_failed_) return;
  recent_store_failed_ = true;
  // The list still works for this run; the user learns once why it will not be there next time.
  std::fprintf(stderr, "voxtrel: cannot keep the recent files in %s: %s\n", recent_.store().c_str(),
               written.errno_value ? std::strerror(written.errno_value) : "not a regular file");
}

void MainWindow::NoteRecentFile(const std::string& path) {
  ReportRecentStore(recent_.Add(path));
  SyncMenu();
}

void MainWindow::PutOnRecentList(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  ReportRecentStore(recent_.Put(paths));
  SyncMenu();
}

void MainWindow::OpenRecentCommand(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= recent_.paths().size()) return;
  const std::string path = recent_.paths()[static_cast<size_t>(slot)];
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    ReportRecentStore(recent_.Remove(path));
    SyncMenu();
    dialogs_->Message("", RecentFileMissingText(path), MessageIcon::kError);
    return;
  }
  OpenSoundCommand(&path);
}

std::vector<std::string> MainWindow::DroppedSoundFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (QFileInfo(path).suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0) {
      paths.push_back(path.toStdString());
    }
  }
  return paths;
}

bool MainWindow::TakesDrop() const { return Admit(kOpenSound) == CommandOutcome::kRun; }

CommandOutcome MainWindow::OpenDroppedFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return CommandOutcome::kUnknown;
  const CommandOutcome outcome = Admit(kOpenSound);
  if (outcome != CommandOutcome::kRun) return outcome;
  PutOnRecentList(std::vector<std::string>(paths.begin() + 1, paths.end()));
  OpenSoundCommand(&paths.front());
  SyncMenu();
  return outcome;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (TakesDrop() && !DroppedSoundFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = DroppedSoundFiles(event->mimeData());
  if (!TakesDrop() || paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The open asks its questions after the drop has ended, so that the program the file came from is not
  // held waiting for the answer.
  QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
}

}  // namespace voxtrel
