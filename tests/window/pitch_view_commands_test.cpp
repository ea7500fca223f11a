// The frequency-domain pitch (40005) and the repeated fast pitch (40103) on the main window, in process.
#include "window/pitch_view_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../platform/gui_fixture.h"
#include "platform/dialogs.h"
#include "window/main_window.h"
#include "workspace/command_codes.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"
#include "platform/dialogs.h"
#include "window/spectrum_commands.h"

namespace voxtrel {
namespace {

class PitchViewCommands : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    StartOptions options;
    options.data_directory = std::string(VOXTREL_SOURCE_DIR) + "/resources";
    window_ = std::make_unique<MainWindow>(options, &dialogs_);
    window_->Start(1280, 1024);
    window_->OpenFileAtStart(std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav");
    ASSERT_EQ(TheWorkspace().AnalysisMode, 1);
    first_ = static_cast<size_t>(int64_t{TheWorkspace().ViewStart} * 100 / TheWorkspace().SampleRate);
  }
  void TearDown() override {
    window_.reset();
    GuiTest::TearDown();
  }
  std::vector<float> ViewCurve() const {
    const Workspace& ws = TheWorkspace();
    const size_t n = static_cast<size_t>(ws.ViewLength / (ws.SampleRate / 100));
    return std::vector<float>(ws.PitchCurve.begin() + first_, ws.PitchCurve.begin() + first_ + n);
  }
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
  size_t first_ = 0;
};

TEST_F(PitchViewCommands, FrequencyPitchIsShownAndKeptOnlyWhenChosen) {
  const std::vector<float> fast = ViewCurve();
  const QImage before = window_->backing_store();
  dialogs_.QueueButton(DialogAnswer::kNo);
  FrequencyPitchCommand(*window_, dialogs_);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, kAdoptFrequencyPitchQuestion);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::FrequencyDomainPitch);  // stays until another command
  const std::vector<float>& freq = TheWorkspace().FreqPeriods;
  ASSERT_FALSE(freq.empty());
  EXPECT_GT(std::count_if(freq.begin(), freq.end(), [](float p) { return p > 5; }), 20);
  EXPECT_EQ(ViewCurve(), fast);                      // No keeps the fast track
  EXPECT_FALSE(window_->backing_store() == before);  // the dots of the new track were drawn and captured

  dialogs_.QueueButton(DialogAnswer::kYes);
  FrequencyPitchCommand(*window_, dialogs_);
  const std::vector<float> adopted = ViewCurve();
  const size_t n = std::min(adopted.size(), freq.size());
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(adopted[i], freq[i]) << i;
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
}

// The adoption question is modal; a spectrum window beside the main window may be repainted while it is
// up (moved, uncovered). The answer Yes must still adopt the track.
class RepaintingDialogs : public ScriptedDialogs {
 public:
  QWidget* tool = nullptr;
  DialogAnswer Message(const std::string& caption, const std::string& text, MessageIcon icon, MessageButtons buttons,
                       bool topmost) override {
    if (tool != nullptr) tool->grab();
    return ScriptedDialogs::Message(caption, text, icon, buttons, topmost);
  }
};

TEST_F(PitchViewCommands, ARepaintedSpectrumWindowDuringTheQuestionKeepsTheAnswer) {
  Workspace& ws = TheWorkspace();
  ws.SelStart = ws.SampleRate / 5;
  ws.SelEnd = ws.SelStart + 2 * ws.SampleRate;
  DialogsPrompts prompts(dialogs_);
  dialogs_.QueueButton(DialogAnswer::kNo);  // one spectrogram
  SpectrumWindow* spectrum = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts);
  ASSERT_NE(spectrum, nullptr);
  spectrum->grab();
  RepaintingDialogs dialogs;
  dialogs.tool = spectrum;
  dialogs.QueueButton(DialogAnswer::kYes);
  FrequencyPitchCommand(*window_, dialogs);
  const std::vector<float>& freq = TheWorkspace().FreqPeriods;
  const std::vector<float> adopted = ViewCurve();
  ASSERT_FALSE(freq.empty());
  const size_t n = std::min(adopted.size(), freq.size());
  for (size_t i = 0; i < n; ++i) ASSERT_EQ(adopted[i], freq[i]) << i;
  CloseSpectrumWindows();
}

TEST_F(PitchViewCommands, FrequencyPitchNeedsASignal) {
  TheWorkspace().SampleCount = 1999;
  FrequencyPitchCommand(*window_, dialogs_);
  EXPECT_TRUE(dialogs_.messages().empty());
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
}

TEST_F(PitchViewCommands, RepeatPitchComputesTheFastTrackAgain) {
  const std::vector<float> fast = ViewCurve();
  Workspace& ws = TheWorkspace();
  std::fill(ws.PitchCurve.begin() + first_, ws.PitchCurve.begin() + first_ + fast.size(), 7.0f);
  RepeatPitchCommand(*window_);
  EXPECT_EQ(ViewCurve(), fast);
  // Without the command the stale values would be kept: the view analysis reuses a known pitch.
  std::fill(ws.PitchCurve.begin() + first_, ws.PitchCurve.begin() + first_ + fast.size(), 7.0f);
  window_->AnalyzeView();
  EXPECT_EQ(ViewCurve()[0], 7.0f);
}

TEST_F(PitchViewCommands, RegisterAddsBothCodes) {
  std::map<CommandCode, std::function<void()>> handlers;
  RegisterPitchViewCommands(*window_, dialogs_, handlers);
  EXPECT_EQ(handlers.count(kFrequencyPitch), 1u);
  EXPECT_EQ(handlers.count(kRepeatPitch), 1u);
}

}  // namespace
}  // namespace voxtrel
