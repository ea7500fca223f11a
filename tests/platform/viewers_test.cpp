// The report and help viewers, in process.
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui_fixture.h"
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/help_viewer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include "platform/report_viewer.h"
#include "platform/tool_windows.h"
#include "text/gbk.h"

namespace voxtrel {
namespace {

class Viewers : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    char pattern[] = "/tmp/voxtrel-viewers-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    if (ReportViewerWindow()) delete ReportViewerWindow();
    if (HelpViewerWindow()) delete HelpViewerWindow();
    std::filesystem::remove_all(dir_);
    GuiTest::TearDown();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string dir_;
};

TEST_F(Viewers, ReportIsReadAsGbkWithCrLfLines) {
  Write("Pitch.txt", Utf8ToGbk("基频 120Hz\r\n第二行\r\n").text);
  ASSERT_TRUE(OpenTextReport(dir_ + "/Pitch.txt"));
  EXPECT_EQ(ReportViewerText(), "基频 120Hz\n第二行\n");
  EXPECT_EQ(LatestToolWindow(), ReportViewerWindow());
  // Another report replaces the viewer; a missing one opens nothing and keeps what is shown.
  Write("b.txt", "x\r\n");
  ASSERT_TRUE(OpenTextReport(dir_ + "/b.txt"));
  EXPECT_EQ(ReportViewerText(), "x\n");
  EXPECT_FALSE(OpenTextReport(dir_ + "/missing.txt"));
  EXPECT_EQ(ReportViewerText(), "x\n");
}

TEST_F(Viewers, ReportShowsTheIpaCodesAsTheirSymbols) {
  // A vowel group named "ɤ" (0xAAA6) and the mean vowel "ʅ" (0xAAD5) among GBK text.
  Write("VwlPoints.txt", Utf8ToGbk("组名：").text + "\xAA\xA6 \xAA\xD5\r\n");
  ASSERT_TRUE(OpenTextReport(dir_ + "/VwlPoints.txt"));
  EXPECT_EQ(ReportViewerText(), "组名：ɤ ʅ\n");
}

TEST_F(Viewers, F1InTheReportViewerOpensTheHelpPageOfItsCommand) {
  SetHelpDirectory(std::string(VOXTREL_SOURCE_DIR) + "/resources/help");
  Write("Ipacode.txt", "a\r\n");
  ASSERT_TRUE(OpenTextReport(dir_ + "/Ipacode.txt", "参考资料"));
  QWidget* text = ReportViewerWindow()->findChild<QWidget*>(QStringLiteral("reportText"));
  ASSERT_NE(text, nullptr);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(text, &f1);
  EXPECT_EQ(HelpViewerPage(), "texts.html");
  SetHelpDirectory("");
}

TEST_F(Viewers, ReportSavesAsUtf8WithItsOwnLines) {
  const std::string report = "基频 120Hz\r\n第二行\r\n";
  Write("Pitch.txt", Utf8ToGbk(report).text);
  ScriptedDialogs dialogs;
  ASSERT_TRUE(OpenTextReport(dir_ + "/Pitch.txt", "目录", &dialogs));
  auto* save = ReportViewerWindow()->findChild<QPushButton*>(QStringLiteral("saveUtf8"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text().toStdString(), "另存为 UTF-8");
  auto read = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };

  // Over an existing file: replaced whole by the report in UTF-8.
  Write("old.txt", "an older file, longer than the report that replaces it");
  dialogs.QueueFile(dir_ + "/old.txt");
  save->click();
  EXPECT_EQ(read(dir_ + "/old.txt"), report);
  ASSERT_EQ(dialogs.dialogs().size(), 1u);
  EXPECT_EQ(dialogs.dialogs()[0], "另存为 UTF-8");
  // The report file itself is left in GBK, and rewriting it later does not change what is saved.
  EXPECT_EQ(read(dir_ + "/Pitch.txt"), Utf8ToGbk(report).text);
  Write("Pitch.txt", "rewritten\r\n");
  dialogs.QueueFile(dir_ + "/new.txt");
  save->click();
  EXPECT_EQ(read(dir_ + "/new.txt"), report);

  // Cancelled: nothing written, nothing said. Not writable: the save failure's message.
  save->click();
  EXPECT_TRUE(dialogs.messages().empty());
  dialogs.QueueFile(dir_ + "/no/such/folder/x.txt");
  save->click();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].text, "文件夹或文件名不对，请重选");
  EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::kError);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3u);  // Pitch.txt, old.txt, new.txt: no temporary file left
}

TEST_F(Viewers, HelpOpensAtTheKeywordsPageAndRefusesMissingPages) {
  EXPECT_FALSE(OpenHelp(dir_, "目录"));  // no contents page
  EXPECT_EQ(HelpViewerWindow(), nullptr);

  Write("voxtrel.html", "<html><body>目录</body></html>");
  Write("file.html", "<html><body>文件</body></html>");
  Write("keywords.txt", "文件\tfile.html\n出去\t../outside.html\n丢失\tgone.html\n");
  ASSERT_TRUE(OpenHelp(dir_, "目录"));
  EXPECT_EQ(HelpViewerPage(), "voxtrel.html");
  ASSERT_TRUE(OpenHelp(dir_, "文件"));
  EXPECT_EQ(HelpViewerPage(), "file.html");
  // A page outside the help folder is never taken; an unknown keyword opens the contents.
  ASSERT_TRUE(OpenHelp(dir_, "出去"));
  EXPECT_EQ(HelpViewerPage(), "voxtrel.html");
  EXPECT_FALSE(OpenHelp(dir_, "丢失"));

  // The shipped help has its contents page.
  EXPECT_TRUE(OpenHelp(std::string(VOXTREL_SOURCE_DIR) + "/resources/help", "目录"));
}

}  // namespace
}  // namespace voxtrel
