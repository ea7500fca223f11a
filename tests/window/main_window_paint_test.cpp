// The paint handler of the main window, in process: what each mode paints into the surface.
#include <gtest/gtest.h>

#include "window/main_window.h"
#include "workspace/workspace.h"
#include "platform/dialogs.h"
#include "../platform/gui_fixture.h"

namespace voxtrel {
namespace {

class MainWindowPaint : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    StartOptions options;
    options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
    window_ = std::make_unique<MainWindow>(options, &dialogs_);
    window_->Start(1280, 1024);
    window_->OpenFileAtStart(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav");
    ASSERT_EQ(TheWorkspace().AnalysisMode, 1);
  }
  void TearDown() override {
    window_.reset();
    GuiTest::TearDown();
  }
  void Scribble() {
    QImage& surface = window_->mutable_surface();
    for (int x = 100; x < 900; ++x) surface.setPixel(x, 250, qRgb(1, 2, 3));
  }
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowPaint, AnalysisModesCopyTheBackingStoreBack) {
  const QImage snapshot = window_->backing_store();
  ASSERT_EQ(snapshot.size(), QSize(1280, 800));
  for (int16_t m : {mode::FrequencyDomainPitch, mode::AreaChosen, mode::RecordingEnded, mode::VowelChart}) {
    TheWorkspace().AnalysisMode = m;
    Scribble();
    ASSERT_FALSE(window_->surface() == snapshot);
    window_->PaintClient();
    EXPECT_TRUE(window_->surface() == window_->backing_store()) << m;
    EXPECT_TRUE(window_->backing_store() == snapshot) << m;  // the paint did not take a new snapshot
  }
}

TEST_F(MainWindowPaint, WaveformModeRepaintsTheBandsFromTheData) {
  const QImage snapshot = window_->backing_store();
  Scribble();
  window_->PaintClient();
  // Mode 1 draws the overview and the detail band again: the same picture as the analysis left.
  EXPECT_TRUE(window_->surface() == snapshot);
}

TEST_F(MainWindowPaint, StartScreenModeRedrawsTheStartScreen) {
  TheWorkspace().AnalysisMode = mode::StartScreen;
  window_->PaintClient();
  const QImage& surface = window_->surface();
  EXPECT_EQ(surface.pixel(600, 500), qRgb(255, 255, 255));  // the bands are gone
  EXPECT_NE(surface.pixel(590, 60), qRgb(255, 255, 255));   // the start picture's corner
}

}  // namespace
}  // namespace voxtrel
