// The main window's input layer in process: the commands it carries out, the area copy to the clipboard,
// the scroll bar and the cursor line of the pitch readout.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "../e2e/voxtrel_script.h"
#include "../platform/gui_fixture.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "workspace/built_commands.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

class MainWindowInputTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    options_.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
  }
  StartOptions options_;
  ScriptedDialogs dialogs_;
};

QRgb Pixel(const MainWindow& w, int x, int y) { return w.surface().pixel(x, y) & 0xffffff; }

TEST_F(MainWindowInputTest, HandlersAreExactlyTheBuiltCommands) {
  MainWindow window(options_, &dialogs_);
  for (CommandCode code : window.command_table().AllCodes()) {
    EXPECT_EQ(window.HasHandler(code), IsBuilt(code))
        << code << ": a command with a handler is listed in app/built_commands.cpp, and only then";
  }
}

TEST_F(MainWindowInputTest, AreaCopyPutsTheInnerRectangleOnTheClipboard) {
  MainWindow window(options_, &dialogs_);
  window.Start(1280, 1024);
  window.OpenFileAtStart(testing::DemoPath());
  ASSERT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
  EXPECT_EQ(window.DispatchCommand(kCopyArea), CommandOutcome::kGrayed);
  ASSERT_EQ(window.DispatchCommand(kChooseArea), CommandOutcome::kRun);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::ChooseArea);
  const QRgb under = Pixel(window, 100, 300);
  window.OnMouse(MouseAction::kLeftDown, 100, 200, Qt::NoModifier);
  window.OnMouse(MouseAction::kMove, 250, 300, Qt::NoModifier);
  window.OnMouse(MouseAction::kMove, 300, 400, Qt::NoModifier);
  window.OnMouse(MouseAction::kLeftUp, 300, 400, Qt::NoModifier);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::AreaChosen);
  EXPECT_TRUE(window.IsCommandEnabled(kCopyArea));
  // The outline of the last move is drawn, the one of the move before is put back.
  EXPECT_EQ(Pixel(window, 100, 200), qRgb(200, 0, 200) & 0xffffff);
  EXPECT_EQ(Pixel(window, 300, 400), qRgb(200, 0, 200) & 0xffffff);
  EXPECT_NE(Pixel(window, 250, 300), qRgb(200, 0, 200) & 0xffffff);  // corner of the earlier outline
  EXPECT_NE(Pixel(window, 180, 300), qRgb(200, 0, 200) & 0xffffff);

  QGuiApplication::clipboard()->clear();
  ASSERT_EQ(window.DispatchCommand(kCopyArea), CommandOutcome::kRun);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(199, 199));
  EXPECT_EQ(copied.pixel(0, 0) & 0xffffff, Pixel(window, 101, 201));
  EXPECT_EQ(copied.pixel(198, 198) & 0xffffff, Pixel(window, 299, 399));

  // Choosing again puts the picture back under the outline; copying then has no area.
  ASSERT_EQ(window.DispatchCommand(kChooseArea), CommandOutcome::kRun);
  EXPECT_EQ(Pixel(window, 100, 300), under);
  ASSERT_EQ(window.DispatchCommand(kCopyArea), CommandOutcome::kRun);
  ASSERT_FALSE(dialogs_.messages().empty());
  EXPECT_EQ(dialogs_.messages().back().text, "复制区域未定义");
  EXPECT_EQ(dialogs_.messages().back().icon, MessageIcon::kError);
}

TEST_F(MainWindowInputTest, ScrollBarShowsTheThumbOfTheView) {
  testing::Session session;
  const std::string path = session.Path("long.wav");
  testing::WriteWav(path, 11025, 1, testing::Tone(11025, 48.0, 3000));  // four screens
  MainWindow window(options_, &dialogs_);
  window.Start(1280, 1024);
  window.OpenFileAtStart(path);
  // Thumb 30 … 30 + 259 (trunc(1220 · 136,710 / 529,200)), right end button from 1249.
  const QRgb grey = qRgb(192, 192, 192) & 0xffffff;
  EXPECT_EQ(Pixel(window, 150, 115), grey);
  EXPECT_EQ(Pixel(window, 400, 115), 0xffffffu);
  EXPECT_EQ(Pixel(window, 1255, 115), grey);
  window.OnKeyDown(Qt::Key_Right, QString());
  window.DispatchCommand(kForwardToMark);  // to SelStart one detail band on
  EXPECT_EQ(TheWorkspace().ViewStart, 13640);
  const int thumb_x = 30 + 13640 * 1220 / 529200;
  EXPECT_EQ(Pixel(window, thumb_x + 130, 115), grey);
}

TEST_F(MainWindowInputTest, PitchReadoutCursorLineFollowsThePointer) {
  MainWindow window(options_, &dialogs_);
  window.Start(1280, 1024);
  window.OpenFileAtStart(testing::DemoPath());
  const QRgb before = Pixel(window, 200, 60);
  window.OnMouse(MouseAction::kMove, 200, 200, Qt::NoModifier);
  EXPECT_EQ(Pixel(window, 200, 60), 0xff0000u);
  EXPECT_EQ(Pixel(window, 200, 135 + 260 / 2), 0xff0000u);
  window.OnMouse(MouseAction::kMove, 210, 200, Qt::NoModifier);
  EXPECT_EQ(Pixel(window, 200, 60), before);
  EXPECT_EQ(Pixel(window, 210, 60), 0xff0000u);
}

}  // namespace
}  // namespace voxtrel
