// The commands that put a signal into the workspace, as functions of the workspace: what they change and
// what they ask the window to show.
#include "workspace/signal_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../sound/wav_test_files.h"
#include "labels/label_file.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

std::optional<bool> MenuValue(const WorkspaceChange& change, CommandCode code) {
  std::optional<bool> last;
  for (const MenuItemState& item : change.menu) {
    if (item.command == code) last = item.enabled;
  }
  return last;
}

class SignalCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkspace();
    Workspace& ws = TheWorkspace();
    ws.SampleCount = 30000;
    std::fill_n(ws.SignalBuffer.begin(), 30000, int16_t{500});
    ws.SelStart = 700;
    ws.LeftMark = 100;
    ws.RightMark = 900;
    ws.CurrentFileName = "/old/a7.wav";
    ws.NextFileName = "/old/a8.wav";
  }
  TempDir dir_;
};

TEST_F(SignalCommands, RefusedFileSaysWhyAndKeepsTheSignal) {
  Workspace& ws = TheWorkspace();
  ws.LastFileName = "/old/a7.wav";
  const std::string path = dir_.Write("bad.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
  const WorkspaceChange change = OpenSoundFile(ws, path, {});
  ASSERT_EQ(change.messages.size(), 1u);
  EXPECT_TRUE(change.messages[0].error_icon);
  EXPECT_FALSE(change.analyze_view);
  EXPECT_TRUE(change.menu.empty());
  EXPECT_FALSE(change.title);
  EXPECT_EQ(ws.SampleCount, 30000);
  EXPECT_EQ(ws.SelStart, 700);
  EXPECT_EQ(ws.CurrentFileName, "/old/a7.wav");
  EXPECT_EQ(ws.LastFileName, "/old/a7.wav");  // a save must not go to the refused file
}

TEST_F(SignalCommands, OpenedFileStartsAtItsBeginningWithTheLoadedMenu) {
  Workspace& ws = TheWorkspace();
  ws.TwoChannelLoaded = 1;
  ws.PitchTrack = {1.0f, 2.0f};
  ws.Unsaved = true;  // the user answered No: the new file replaces the work
  const std::string path = dir_.Write("ma3.wav", MonoWav(Ramp(80000), 16000));
  const WorkspaceChange change = OpenSoundFile(ws, path, {});
  EXPECT_TRUE(change.messages.empty());
  EXPECT_EQ(change.title, SignalTitle(path));
  EXPECT_EQ(change.redraw, Redraw::kModePaint);
  EXPECT_TRUE(change.analyze_view);
  EXPECT_EQ(MenuValue(change, 220), true);
  EXPECT_EQ(MenuValue(change, 40013), false);  // 5 s: too short to page through
  EXPECT_EQ(ws.SampleCount, 80000);
  EXPECT_EQ(ws.TwoChannelLoaded, 0);
  EXPECT_EQ(ws.SelStart, 0);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  EXPECT_TRUE(ws.PitchTrack.empty());
  EXPECT_FALSE(ws.LoadedPartOfFile);
  EXPECT_FALSE(ws.Unsaved);
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
}

// The tiers are those of the file on the screen: saved ones come back when it opens again, another file
// (or a refused one, or a new take) never shows them as its own.
TEST_F(SignalCommands, LabelsComeWithTheirSoundFileOnly) {
  Workspace& ws = TheWorkspace();
  const std::string a = dir_.Write("a.wav", MonoWav(Ramp(20000)));
  const std::string b = dir_.Write("b.wav", MonoWav(Ramp(20000, 3)));
  OpenSoundFile(ws, a, {});
  EXPECT_FALSE(ws.Labels.AnyMarker());
  ws.Labels.tiers[1].markers = {1000, 5000};
  ws.Labels.tiers[1].labels.push_back({1000, 5000, "ma"});
  ASSERT_TRUE(labels::SaveLabels(*labels::LabelFileFor(a), ws.Labels));
  const labels::LabelSet saved = ws.Labels;

  OpenSoundFile(ws, b, {});
  EXPECT_EQ(ws.Labels, labels::LabelSet{});
  OpenSoundFile(ws, a, {});
  EXPECT_EQ(ws.Labels, saved);

  OpenSoundFile(ws, dir_.Write("bad.wav", Bytes{'R', 'I', 'F', 'F', 1, 2}), {});
  EXPECT_EQ(ws.Labels, saved);  // the signal and its labels stay

  RecordingEnd end;
  end.kind = RecordingEnd::Kind::kTake;
  end.sample_rate = 11025;
  end.channels = 1;
  AcceptTake(ws, end, std::vector<int16_t>(11025, 40), {});
  EXPECT_EQ(ws.Labels, labels::LabelSet{});
}

TEST_F(SignalCommands, HeadlessNextFileIsOnlyPartOfItsFile) {
  Workspace& ws = TheWorkspace();
  ws.NextFileName = dir_.Write("raw4.wav", SampleBytes(std::vector<int16_t>(5000, 300)));
  const WorkspaceChange change = OpenNextFile(ws, {});
  ASSERT_TRUE(change.analyze_view);
  EXPECT_TRUE(ws.LoadedPartOfFile);  // a save under its name would drop the header bytes and the tail
  EXPECT_EQ(ws.LastFileName, dir_.File("raw4.wav"));
}

TEST_F(SignalCommands, TakeHasNoFileAndKeepsTheNextNumberedName) {
  Workspace& ws = TheWorkspace();
  ws.ClipValid = 1;
  ws.LastFileName = "/old/a7.wav";
  ws.LoadedPartOfFile = true;
  RecordingEnd end;
  end.kind = RecordingEnd::Kind::kTake;
  end.sample_rate = 11025;
  end.channels = 1;
  const std::vector<int16_t> take(11025 * 7, 40);
  const WorkspaceChange change = AcceptTake(ws, end, take, {});
  EXPECT_EQ(change.title, SignalTitle(kNewRecordingTitle));
  EXPECT_TRUE(change.analyze_view);
  EXPECT_EQ(MenuValue(change, 40003), true);           // paste: something was copied
  EXPECT_EQ(MenuValue(change, kPlayAll), true);
  EXPECT_EQ(MenuValue(change, 40013), true);           // longer than 6 s
  EXPECT_EQ(MenuValue(change, kStopRecording), false);
  EXPECT_EQ(ws.SampleCount, 11025 * 7);
  EXPECT_EQ(ws.SignalBuffer[0], 40);                   // a take keeps its first samples
  EXPECT_EQ(ws.SignalBuffer[11025 * 7], 0);
  EXPECT_TRUE(ws.LastFileName.empty());
  EXPECT_TRUE(ws.CurrentFileName.empty());
  EXPECT_TRUE(ws.Unsaved);  // a take is in no file until it is saved
  EXPECT_EQ(ws.NextFileName, "/old/a8.wav");
  EXPECT_FALSE(ws.LoadedPartOfFile);
  EXPECT_EQ(ws.PitchCurveBackup[0], PitchNotComputed);
}

TEST_F(SignalCommands, NewRateReadsTheStoreAfreshOnlyWhenItDiffers) {
  // The settings write Thrsh.dat into the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.File(""));
  Workspace& ws = TheWorkspace();
  ws.AnalyzedRate = 11025;
  SettingsValues same;
  same.sample_rate = 11025;
  EXPECT_FALSE(ApplySettings(ws, same).analyze_view);
  EXPECT_EQ(ws.SelStart, 700);

  SettingsValues other = same;
  other.sample_rate = 16000;
  ws.SelEnd = 9000;
  ws.RangeStart = 100;
  ws.RangeEnd = 900;
  const WorkspaceChange change = ApplySettings(ws, other);
  EXPECT_TRUE(change.analyze_view);
  EXPECT_EQ(ws.SampleRate, 16000);
  EXPECT_EQ(ws.SelStart, 0);
  EXPECT_EQ(ws.LeftMark, MarkUnset);
  // The old detail range and selection are cleared, and nothing offers them any more.
  EXPECT_EQ(ws.SelEnd, 0);
  EXPECT_EQ(ws.RangeStart, 0);
  EXPECT_EQ(ws.RangeEnd, 0);
  EXPECT_EQ(MenuValue(change, kPlayRange), false);
  EXPECT_EQ(MenuValue(change, kCut), false);
  EXPECT_EQ(ws.SignalBuffer[99], 0);  // the lead samples are cleared as after an open
  EXPECT_EQ(ws.SignalBuffer[100], 500);
  EXPECT_EQ(MenuValue(change, 40014), false);  // 30,000 samples fit one screen at 16 kHz
  std::filesystem::current_path(before);
}

TEST_F(SignalCommands, SaveAsksForANameWhenItWouldDestroyTheRestOfTheFile) {
  Workspace& ws = TheWorkspace();
  ws.LastFileName = "/old/a7";
  ws.LoadedPartOfFile = false;
  EXPECT_EQ(SaveAsks(ws, false), SaveNameQuestion::kNone);
  EXPECT_EQ(SaveAsks(ws, true), SaveNameQuestion::kSaveAs);
  ws.LoadedPartOfFile = true;  // "/old/a7" + ".wav" is the file the signal is a part of
  EXPECT_EQ(SaveAsks(ws, false), SaveNameQuestion::kSaveAs);
  ws.LastFileName.clear();
  ws.LoadedPartOfFile = false;
  EXPECT_EQ(SaveAsks(ws, false), SaveNameQuestion::kSave);
}

TEST_F(SignalCommands, SavedSignalIsTheWholeOfItsFile) {
  Workspace& ws = TheWorkspace();
  ws.LoadedPartOfFile = true;
  const WorkspaceChange failed = SaveSound(ws, dir_.File("no/such/folder/x"), true, false);
  ASSERT_EQ(failed.messages.size(), 1u);
  EXPECT_FALSE(failed.title);
  EXPECT_TRUE(ws.LoadedPartOfFile);

  const WorkspaceChange saved = SaveSound(ws, dir_.File("b3"), true, false);
  EXPECT_TRUE(saved.messages.empty());
  EXPECT_EQ(saved.title, SignalTitle(dir_.File("b3.wav")));
  EXPECT_FALSE(ws.LoadedPartOfFile);
  EXPECT_EQ(ws.LastFileName, dir_.File("b3"));
  EXPECT_EQ(ws.CurrentFileName, dir_.File("b3.wav"));
}

}  // namespace
}  // namespace voxtrel
