// A segment played from the label editor, with the main window's own player on the virtual sound device:
// the segment reaches the output file, and the main window shows the same menu bar, picture and mode after
// the segment as before it, whether it was idle, showing an analysis, or playing the whole signal itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <vector>

#include "../platform/gui_fixture.h"
#include "../platform/wave_test_support.h"
#include "../sound/wav_test_files.h"
#include "audio/wave_player.h"
#include "labels/label_view.h"
#include "platform/dialogs.h"
#include "sound/wav_header.h"
#include "window/label_window.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "window/main_window_audio.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

using namespace labels;

// Every item of the menu bar as the user sees it: text, enabled, checked.
std::vector<std::string> MenuBar(MainWindow& window) {
  std::vector<std::string> items;
  for (QAction* top : window.menuBar()->actions()) {
    for (QAction* a : top->menu()->actions()) {
      items.push_back(a->text().toStdString() + (a->isEnabled() ? " on" : " off") + (a->isChecked() ? " x" : ""));
    }
  }
  return items;
}

// The samples of the WAV file the virtual output writes (44-byte header).
std::vector<int16_t> Played(const std::string& path) {
  const auto bytes = testing::TempDir::Read(path);
  std::vector<int16_t> s;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) s.push_back(static_cast<int16_t>(LoadLe16(&bytes[i])));
  return s;
}

class LabelPlayback : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    env_.Set("VOXTREL_AUDIO", "virtual");
    env_.Set("VOXTREL_AUDIO_OUT", dir_.File("out.wav"));
    env_.Set("VOXTREL_AUDIO_SPEED", "20");
    StartOptions options;
    options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
    window_ = std::make_unique<MainWindow>(options, &dialogs_);
    window_->Start(1280, 1024);
    window_->OpenFileAtStart(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav");
  }
  void TearDown() override {
    CloseLabelWindow();
    window_.reset();
    GuiTest::TearDown();
  }
  // Lets the window run until the player has nothing left to play.
  void PlayOut() {
    QElapsedTimer timer;
    timer.start();
    while (!window_->audio().player().Stopped() && timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
  }
  // The editor with one marker in tier 1; returns the segment before it, which a click left of it plays.
  Segment EditorWithAMarker() {
    LabelWindow* editor = OpenLabelWindow(TheWorkspace(), dialogs_, window_->audio().player());
    editor->Press(label_button::kAddMarker);
    editor->ClickAt(400, 240);
    EXPECT_EQ(TheWorkspace().Labels.tiers[0].markers.size(), 1u);
    editor->Press(label_button::kPlaySegment);
    return {0, TheWorkspace().Labels.tiers[0].markers.at(0)};
  }
  void PlayFromEditor() { CurrentLabelWindow()->ClickAt(200, 240); }
  // The virtual output ends with the segment's samples.
  void ExpectPlayedLast(const Segment& segment) {
    const std::vector<int16_t> out = Played(dir_.File("out.wav"));
    const Workspace& ws = TheWorkspace();
    ASSERT_GE(out.size(), static_cast<size_t>(segment.end - segment.start));
    EXPECT_TRUE(std::equal(ws.SignalBuffer.begin() + segment.start, ws.SignalBuffer.begin() + segment.end,
                           out.end() - (segment.end - segment.start)));
  }

  testing::ScopedEnv env_;
  testing::TempDir dir_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
};

class LabelPlaybackOver : public LabelPlayback, public ::testing::WithParamInterface<CommandCode> {};

// The main window idle in the waveform bands, or showing a spectrogram: nothing of it moves.
TEST_P(LabelPlaybackOver, ASegmentReachesTheOutputAndLeavesTheMainWindowAsItWas) {
  if (GetParam() != 0) {
    // A stretch marked in the top band, then the analysis of it.
    QTest::mouseClick(window_->client(), Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseClick(window_->client(), Qt::RightButton, {}, QPoint(500, 60));
    ASSERT_EQ(window_->DispatchCommand(GetParam()), CommandOutcome::kRun);
  }
  const Segment segment = EditorWithAMarker();
  const std::vector<std::string> menu = MenuBar(*window_);
  const QImage picture = window_->surface().copy();
  const int16_t mode = TheWorkspace().AnalysisMode;
  const size_t told = dialogs_.messages().size();

  PlayFromEditor();
  EXPECT_FALSE(window_->audio().player().Stopped());
  PlayOut();
  ExpectPlayedLast(segment);
  EXPECT_EQ(MenuBar(*window_), menu);
  EXPECT_EQ(window_->surface(), picture);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode);
  for (size_t i = told; i < dialogs_.messages().size(); ++i) ADD_FAILURE() << dialogs_.messages()[i].text;
}

INSTANTIATE_TEST_SUITE_P(MainWindowStates, LabelPlaybackOver, ::testing::Values(CommandCode{0}, kWideBandSpectrogram));

// The main window plays the whole signal (its menu grayed, the stop hint drawn) when a segment is asked
// for: one output at a time, so its playback stops as the key T stops it, and the segment plays.
TEST_F(LabelPlayback, ASegmentStopsTheMainWindowsPlaybackAsItsStopDoes) {
  const Segment segment = EditorWithAMarker();
  const std::vector<std::string> menu = MenuBar(*window_);
  const QImage picture = window_->surface().copy();
  const int16_t mode = TheWorkspace().AnalysisMode;
  ASSERT_EQ(window_->DispatchCommand(kPlayAll), CommandOutcome::kRun);
  ASSERT_NE(MenuBar(*window_), menu);

  PlayFromEditor();
  EXPECT_EQ(MenuBar(*window_), menu);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode);
  PlayOut();
  ExpectPlayedLast(segment);
  EXPECT_EQ(MenuBar(*window_), menu);
  EXPECT_EQ(window_->surface(), picture);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode);
}

}  // namespace
}  // namespace voxtrel
