// The real file dialogs for files a command adds to: an open dialog that takes a new name, and a save
// dialog that does not offer to replace the file first.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui_fixture.h"
#include "platform/dialogs.h"

namespace voxtrel {
namespace {

struct Seen {
  bool found = false;
  QString directory;  // where the dialog opened
  QFileDialog::FileMode mode = QFileDialog::ExistingFile;
  bool confirms_overwrite = true;
};

// Once the dialog is up, reads how it is set and accepts `path` in it.
void AnswerWith(const std::string& path, Seen& seen) {
  QTimer::singleShot(0, [&seen, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen.found = true;
    seen.mode = dialog->fileMode();
    seen.confirms_overwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    seen.directory = dialog->directory().absolutePath();
    // A dialog that refuses the name (or asks about it) is closed, so that the test fails instead of
    // hanging; the timer goes with the dialog.
    QTimer::singleShot(2000, dialog, [dialog] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()); box && box != dialog) box->reject();
      dialog->reject();
    });
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which takes the selected name
  });
}

class QtFileDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    char pattern[] = "/tmp/voxtrel-filedialog-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    GuiTest::TearDown();
  }
  std::string dir_;
};

TEST_F(QtFileDialogTest, AnOpenDialogForANewFileTakesANameThatDoesNotExist) {
  QtDialogs dialogs(nullptr);
  FileDialogRequest request;
  request.title = "打开元音统计数据文件";
  request.filters = {{"元音统计数据文件(*.vls)", "*.vls"}};
  request.must_exist = false;
  const std::string path = dir_ + "/new.vls";
  Seen seen;
  AnswerWith(path, seen);
  const std::optional<std::string> chosen = dialogs.OpenFile(request);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.mode, QFileDialog::AnyFile);
  EXPECT_EQ(chosen, path);
}

TEST_F(QtFileDialogTest, ASaveDialogForAFileToAddToDoesNotAskToReplaceIt) {
  const std::string path = dir_ + "/f.fmt";
  std::ofstream(path) << "HEAD";
  QtDialogs dialogs(nullptr);
  FileDialogRequest request;
  request.title = "保存共振峰数据文件";
  request.filters = {{"共振峰数据文件(*.fmt)", "*.fmt"}};
  request.confirm_overwrite = false;
  Seen seen;
  AnswerWith(path, seen);
  const std::optional<std::string> chosen = dialogs.SaveFile(request);
  ASSERT_TRUE(seen.found);
  EXPECT_FALSE(seen.confirms_overwrite);
  EXPECT_EQ(chosen, path);
}

// A later dialog, also of a later run (another Dialogs on the same store), opens where the last file was
// chosen; without a store the dialogs remember nothing.
TEST_F(QtFileDialogTest, TheDialogsOpenInTheFolderOfTheFileChosenLast) {
  const std::string store = dir_ + "/config/voxtrel/last-folder";
  std::filesystem::create_directories(dir_ + "/sounds");
  std::filesystem::create_directories(dir_ + "/praat");
  std::ofstream(dir_ + "/sounds/ma3.wav") << "RIFF";
  FileDialogRequest open;
  open.title = "打开声音文件";
  open.filters = {{"声音文件(*.wav)", "*.wav"}};
  {
    QtDialogs first(nullptr, store);
    Seen seen;
    AnswerWith(dir_ + "/sounds/ma3.wav", seen);
    ASSERT_EQ(first.OpenFile(open), dir_ + "/sounds/ma3.wav");
  }
  QtDialogs later(nullptr, store);
  Seen seen_open;
  AnswerWith(dir_ + "/sounds/ma3.wav", seen_open);
  ASSERT_TRUE(later.OpenFile(open));
  EXPECT_EQ(seen_open.directory.toStdString(), dir_ + "/sounds");

  FileDialogRequest save;
  save.title = "导出 PitchTier（Praat）";
  save.filters = {{"Praat PitchTier 文件(*.PitchTier)", "*.PitchTier"}};
  save.confirm_overwrite = false;
  Seen seen_save;
  AnswerWith(dir_ + "/praat/ma3.PitchTier", seen_save);
  ASSERT_EQ(later.SaveFile(save), dir_ + "/praat/ma3.PitchTier");
  EXPECT_EQ(seen_save.directory.toStdString(), dir_ + "/sounds");
  Seen seen_after;
  AnswerWith(dir_ + "/sounds/ma3.wav", seen_after);
  ASSERT_TRUE(later.OpenFile(open));
  EXPECT_EQ(seen_after.directory.toStdString(), dir_ + "/praat");
}

}  // namespace
}  // namespace voxtrel
