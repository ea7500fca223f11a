// The label editor window over a workspace: opening on a short recording, the tools through clicks, segment
// playback and save, and the label file saved and found again when the window reopens.
#include "window/label_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../audio/fake_wave_devices.h"
#include "../platform/gui_fixture.h"
#include "../sound/wav_test_files.h"
#include "audio/wave_player.h"
#include "dsp/spectral_tables.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "platform/dialogs.h"
#include "sound/wav_header.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

using namespace labels;

class LabelWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    InitSpectralTables();
    ws_ = std::make_unique<Workspace>();
    // One second at 11,025 Hz: shorter than the spectrogram band's 20 spp over 1000 columns.
    ws_->SampleRate = 11025;
    ws_->SampleCount = 11025;
    for (int i = 0; i < 11025; ++i) ws_->SignalBuffer[i] = static_cast<int16_t>(5000 * std::sin(i * 0.3) + (i * 7919) % 401 - 200);
    ws_->ViewLength = 11025;
    ws_->AmplitudePeak = 5000;
    ws_->CurrentFileName = dir_.File("take.wav");
    player_ = std::make_unique<WavePlayer>(out_);
  }
  void TearDown() override {
    CloseLabelWindow();
    GuiTest::TearDown();
  }
  // x of sample s at zoom 1 (11.025 spp from sample 0).
  static int X(int32_t s) { return static_cast<int>(s / 11.025) + 20; }

  testing::TempDir dir_;
  std::unique_ptr<Workspace> ws_;
  ScriptedDialogs dialogs_;
  testing::FakeWaveOut out_;
  std::unique_ptr<WavePlayer> player_;
};

TEST_F(LabelWindowTest, OneSecondRecordingOpensAndDrawsItsBands) {
  LabelWindow* w = OpenLabelWindow(*ws_, dialogs_, *player_);
  ASSERT_EQ(CurrentLabelWindow(), w);
  EXPECT_EQ(w->view().mode, label_mode::kPainted);
  EXPECT_EQ(w->snapshot().size(), QSize(kLabelClientWidth, kLabelSurfaceHeight));
  // Waveform drawn in dark red, and spectrogram columns tinted where the signal is.
  int red = 0, tinted = 0;
  for (int y = 11; y < 49; ++y) red += w->snapshot().pixel(200, y) == qRgb(200, 0, 0);
  for (int y = 60; y < 177; ++y) tinted += qGreen(w->snapshot().pixel(300, y)) < 255;
  EXPECT_GT(red, 0);
  EXPECT_GT(tinted, 10);
  // Opening again replaces the window.
  LabelWindow* again = OpenLabelWindow(*ws_, dialogs_, *player_);
  EXPECT_EQ(CurrentLabelWindow(), again);
}

TEST_F(LabelWindowTest, LabelsSetSavedAndBackWhenTheWindowOpensAgain) {
  LabelWindow* w = OpenLabelWindow(*ws_, dialogs_, *player_);
  w->Press(label_button::kAddLabel);
  ASSERT_EQ(dialogs_.messages().back().text, kNoMarkerNoLabel);
  w->Press(label_button::kAddMarker);
  for (int32_t s : {8000, 2000, 5000}) w->ClickAt(X(s), 240);  // tier 1
  w->ClickAt(X(5000), 280);                                     // tier 2
  EXPECT_EQ(ws_->Labels.tiers[0].markers.size(), 3u);
  EXPECT_TRUE(std::is_sorted(ws_->Labels.tiers[0].markers.begin(), ws_->Labels.tiers[0].markers.end()));
  w->ClickAt(X(5000), 240);
  EXPECT_EQ(dialogs_.messages().back().text, kMarkerHere);

  w->Press(label_button::kAddLabel);
  dialogs_.QueueText("ɑ你");
  w->ClickAt(X(3500), 240);  // between 2000 and 5000 (as placed: the markers' own samples)
  const Tier& tier = ws_->Labels.tiers[0];
  ASSERT_EQ(tier.labels.size(), 1u);
  EXPECT_EQ(tier.labels[0].start, tier.markers[0]);
  EXPECT_EQ(tier.labels[0].end, tier.markers[1]);
  EXPECT_EQ(tier.labels[0].text, "\xAA\xA1\xC4\xE3");

  w->Press(label_button::kSaveLabels);
  EXPECT_EQ(testing::TempDir::Read(dir_.File("take.lbl")).size(), kLabelFileBytes);
  // The tiers stay the workspace's when the window closes and opens again.
  const LabelSet saved = ws_->Labels;
  OpenLabelWindow(*ws_, dialogs_, *player_);
  EXPECT_EQ(ws_->Labels, saved);
  EXPECT_EQ(LoadLabelsFor(ws_->CurrentFileName).set, saved);

  // Labels over a signal that is not a WAV file are never written as the label file of its name.
  ws_->CurrentFileName = dir_.File("take.ipa");
  OpenLabelWindow(*ws_, dialogs_, *player_)->Press(label_button::kSaveLabels);
  EXPECT_EQ(dialogs_.messages().back().text, kSaveSoundFirst);
}

TEST_F(LabelWindowTest, SegmentPlaysAndSavesAsAWavFile) {
  ws_->Labels.tiers[2].markers = {3000, 6000};
  ws_->CurrentFileName.clear();  // no label file to load
  LabelWindow* w = OpenLabelWindow(*ws_, dialogs_, *player_);
  w->Press(label_button::kPlaySegment);
  w->ClickAt(X(4000), 320);  // tier 3
  ASSERT_EQ(out_.written.size(), 3000u);
  EXPECT_EQ(out_.written[0], ws_->SignalBuffer[3000]);

  w->Press(label_button::kSaveSegment);
  dialogs_.QueueFile(dir_.File("seg"));
  w->ClickAt(X(7000), 320);  // the last segment, [6000, SampleCount)
  const auto bytes = testing::TempDir::Read(dir_.File("seg.wav"));
  ASSERT_EQ(bytes.size(), 44u + 2 * 5025);
  EXPECT_EQ(static_cast<int16_t>(LoadLe16(&bytes[44])), ws_->SignalBuffer[6000]);

  w->Press(label_button::kSaveLabels);
  EXPECT_EQ(dialogs_.messages().back().text, kSaveSoundFirst);
}

TEST_F(LabelWindowTest, ZoomAndScroll) {
  ws_->SampleCount = 11025 * 8;
  ws_->ViewLength = ws_->SampleCount;
  LabelWindow* w = OpenLabelWindow(*ws_, dialogs_, *player_);
  w->Press(label_button::kShrink);
  EXPECT_EQ(dialogs_.messages().back().text, kCannotShrink);
  w->Press(label_button::kExpand);
  EXPECT_EQ(w->view().zoom, 2);
  w->ClickAt(1010, 187);  // right box: 2 s on
  EXPECT_EQ(w->view().first_sample, 2 * 11025);
}

}  // namespace
}  // namespace voxtrel
