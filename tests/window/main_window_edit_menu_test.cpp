// The 编辑 menu as the menu bar shows it: each editing item enabled or grayed as the marks, the clipboard
// and the last edit allow, read from the menu bar's own items.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "../e2e/voxtrel_script.h"
#include "../platform/gui_fixture.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

class MainWindowEditMenu : public GuiTest {};

// Whether the menu bar shows the item of `code` enabled.
bool Shown(MainWindow& window, CommandCode code) {
  const CommandEntry* entry = window.command_table().Find(code);
  EXPECT_NE(entry, nullptr) << code;
  if (!entry) return false;
  for (QAction* top : window.menuBar()->actions()) {
    for (QAction* item : top->menu()->actions()) {
      if (item->text() == QString::fromStdString(entry->text)) return item->isEnabled();
    }
  }
  ADD_FAILURE() << "no menu item " << entry->text;
  return false;
}

constexpr CommandCode kRangeItems[] = {kCut, kCopy, kAmplify, kAttenuate, kSaveSegment, kClearSelection};

TEST_F(MainWindowEditMenu, ItemsFollowTheSelectionTheClipAndTheLastEdit) {
  testing::Session files;
  const std::string path = files.Path("tone.wav");
  testing::WriteWav(path, 11025, 1, testing::Tone(11025, 3.0));
  ScriptedDialogs dialogs;
  StartOptions options;
  options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
  MainWindow window(options, &dialogs);
  window.Start(1280, 1024);
  for (CommandCode code : {kCut, kCopy, kPaste, kUndoEdit, kSelectAll, kConvertRate, kFilterRange, kSwapChannels})
    EXPECT_FALSE(Shown(window, code)) << code << " before a signal";

  window.OpenFileAtStart(path);
  ASSERT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
  for (CommandCode code : kRangeItems) EXPECT_FALSE(Shown(window, code)) << code << " without a selection";
  for (CommandCode code : {kPaste, kUndoEdit, kFilterRange, kSwapChannels}) EXPECT_FALSE(Shown(window, code)) << code;
  EXPECT_TRUE(Shown(window, kSelectAll));
  EXPECT_TRUE(Shown(window, kConvertRate));

  // Marks in the detail band make an editing range; a top-band stretch of 1 s one to filter.
  window.OnMouse(MouseAction::kLeftDown, 100, 600, Qt::NoModifier);
  window.OnMouse(MouseAction::kRightDown, 300, 600, Qt::NoModifier);
  for (CommandCode code : kRangeItems) EXPECT_TRUE(Shown(window, code)) << code << " with a selection";
  window.OnMouse(MouseAction::kLeftDown, 70, 50, Qt::NoModifier);
  window.OnMouse(MouseAction::kRightDown, 170, 50, Qt::NoModifier);
  EXPECT_TRUE(Shown(window, kFilterRange));

  ASSERT_EQ(window.DispatchCommand(kCopy), CommandOutcome::kRun);
  EXPECT_TRUE(Shown(window, kPaste));
  ASSERT_EQ(window.DispatchCommand(kClearSelection), CommandOutcome::kRun);
  for (CommandCode code : kRangeItems) EXPECT_FALSE(Shown(window, code)) << code << " after clearing";
  EXPECT_EQ(window.DispatchCommand(kCut), CommandOutcome::kGrayed);

  ASSERT_EQ(window.DispatchCommand(kSelectAll), CommandOutcome::kRun);
  for (CommandCode code : kRangeItems) EXPECT_TRUE(Shown(window, code)) << code << " after select all";
  ASSERT_EQ(window.DispatchCommand(kCut), CommandOutcome::kRun);
  EXPECT_TRUE(Shown(window, kUndoEdit));
  EXPECT_FALSE(Shown(window, kCut));
  ASSERT_EQ(window.DispatchCommand(kUndoEdit), CommandOutcome::kRun);
  EXPECT_FALSE(Shown(window, kUndoEdit));
  EXPECT_EQ(TheWorkspace().SampleCount, 33075);
}

// Select all writes the length of the whole signal at (ClientWidth − 80, ClientHeight − 20) over the bands.
TEST_F(MainWindowEditMenu, SelectAllWritesTheLength) {
  testing::Session files;
  const std::string path = files.Path("tone.wav");
  testing::WriteWav(path, 11025, 1, testing::Tone(11025, 3.0));
  ScriptedDialogs dialogs;
  StartOptions options;
  options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
  MainWindow window(options, &dialogs);
  window.Start(1280, 1024);
  window.OpenFileAtStart(path);
  ASSERT_EQ(window.DispatchCommand(kSelectAll), CommandOutcome::kRun);
  const QImage& shown = window.backing_store();  // the snapshot holds the text
  int dark = 0;
  for (int y = 780; y < 796; ++y)
    for (int x = 1180; x < 1250; ++x) dark += qGray(shown.pixel(x, y)) < 100;
  EXPECT_GT(dark, 30);
  ASSERT_EQ(window.DispatchCommand(kClearSelection), CommandOutcome::kRun);
  dark = 0;
  for (int y = 780; y < 796; ++y)
    for (int x = 1180; x < 1250; ++x) dark += qGray(window.backing_store().pixel(x, y)) < 100;
  EXPECT_LT(dark, 30);  // the bands drawn afresh without it
}

}  // namespace
}  // namespace voxtrel
