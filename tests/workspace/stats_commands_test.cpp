// The statistics commands as workspace functions: the menu, mode and messages each outcome asks the
// window to show, and the values they take from the view.
#include "workspace/stats_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../sound/wav_test_files.h"
#include "text/atomic_file.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

using namespace voxtrel::testing;

// Returns the last state the change gives for the command, so a later entry overrides an earlier
// one. An empty result means the change does not mention the command, which the tests keep apart
// from false.
std::optional<bool> MenuValue(const WorkspaceChange& change, CommandCode code) {
  std::optional<bool> last;
  for (const MenuItemState& item : change.menu) {
    if (item.command == code) last = item.enabled;
  }
  return last;
}

class StatsCommands : public ::testing::Test {
 protected:
  // The reset comes first, as it would otherwise undo the two settings. Hints off and waveform
  // mode are chosen so that a started run, which turns the hints on and changes the mode, leaves a
  // visible difference.
  void SetUp() override {
    ResetWorkspace();
    TheWorkspace().HintsOn = 0;
    TheWorkspace().AnalysisMode = mode::Waveform;
  }
  TempDir dir_;
};

TEST_F(StatsCommands, EachStartOutcomeHasItsMenuModeAndMessage) {
  Workspace& ws = TheWorkspace();
  // A new group: the run's items on, 40029 and the undo off, the hints on, mode 30.
  WorkspaceChange started = StartToneRun(ws, dir_.File("a.pit"), 0);
  for (CommandCode code : {kChooseStatisticsItems, kEndStatistics, kTonePatternPlot, kGroupMeanPlot, kShowStatistics})
    EXPECT_EQ(MenuValue(started, code), true) << code;
  EXPECT_EQ(MenuValue(started, kEnterPitchStatistics), false);
  EXPECT_EQ(MenuValue(started, kUndoStatisticsItem), false);
  EXPECT_EQ(ws.AnalysisMode, mode::PitchStatisticsEntered);
  EXPECT_EQ(ws.HintsOn, 1);
  EXPECT_EQ(started.checks, (std::vector<MenuItemState>{{kHintToggle, true}}));
  EXPECT_TRUE(ws.Stats.run_open);
  EXPECT_TRUE(started.messages.empty());
  EXPECT_EQ(EndingRun(ws).menu.size(), 3u);
  EXPECT_FALSE(ws.Stats.run_open);

  // Adding to a group without a number: only the displays and the report.
  ResetWorkspace();
  TheWorkspace().Stats.run.settings.new_group = false;
  WorkspaceChange nonumber = StartToneRun(TheWorkspace(), dir_.File("b.pit"), 0);
  EXPECT_EQ(MenuValue(nonumber, kTonePatternPlot), true);
  EXPECT_EQ(MenuValue(nonumber, kChooseStatisticsItems), std::nullopt);
  EXPECT_FALSE(TheWorkspace().Stats.run_open);

  // A group file that lacks the group: told with the caption "错误", nothing started.
  WorkspaceChange missing = StartToneRun(TheWorkspace(), dir_.File("b.pit"), 3);
  ASSERT_EQ(missing.messages.size(), 1u);
  EXPECT_EQ(missing.messages[0].text, stats::kNoDataFileMessage);  // no b.bin at all
  ASSERT_TRUE(WriteFileAtomically(dir_.File("b.bin"), stats::EncodeBin(stats::NewBinFile(stats::kFiveDegreeCoords))).ok());
  missing = StartToneRun(TheWorkspace(), dir_.File("b.pit"), 3);
  ASSERT_EQ(missing.messages.size(), 1u);
  EXPECT_EQ(missing.messages[0], (Notice{"错误", stats::kNoSuchGroupMessage, true}));
  EXPECT_EQ(MenuValue(missing, kChooseStatisticsItems), std::nullopt);

  // A .pit that cannot be created: its message with the error icon, mode 1.
  TheWorkspace().AnalysisMode = mode::PitchStatisticsEntered;
  WorkspaceChange failed = StartToneRun(TheWorkspace(), dir_.File("no/such/folder/c.pit"), 0);
  ASSERT_EQ(failed.messages.size(), 1u);
  EXPECT_EQ(failed.messages[0].text, stats::kCannotCreatePitMessage);
  EXPECT_TRUE(failed.messages[0].error_icon);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
}

// A view column covers 10 ms, which is 100 samples at 10,000 Hz, and the selection's ends are
// mapped to columns counted from the start of the view. Both end columns belong to the segment.
TEST_F(StatsCommands, TheSegmentIsTheSelectionsColumnsOfTheViewsCurve) {
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 10000;
  ws.ViewStart = 20000;  // column 0 of the view is at 2 s
  ws.PitchTrack.assign(300, 0.f);
  // Each period is its column number plus 10, so a value read back tells which column it came
  // from.
  for (int c = 0; c < 300; ++c) ws.PitchTrack[c] = static_cast<float>(c + 10);
  ws.SelStart = 21000;
  ws.SelEnd = 30000;
  const std::vector<float> periods = SegmentPeriods(ws);
  // (21000 − 20000) / 100 = 10 and (30000 − 20000) / 100 = 100; with both ends included that is 91
  // columns.
  ASSERT_EQ(periods.size(), 91u);  // columns 10 … 100
  EXPECT_EQ(periods.front(), 20.f);
  EXPECT_EQ(periods.back(), 110.f);
  // 10000/20 = 500 Hz down to 10000/110 = 90 Hz: wide enough.
  EXPECT_TRUE(SegmentRangeOk(periods, ws.SampleRate));
  // A flat curve of 50 samples is 200 Hz throughout, so it has no range between its highest and
  // lowest pitch.
  EXPECT_FALSE(SegmentRangeOk(std::vector<float>(50, 50.f), ws.SampleRate));
  EXPECT_FALSE(SegmentRangeOk({0.f, 0.5f, 1.f}, ws.SampleRate));  // nothing voiced
  // A selection outside the view's curve has no segment.
  ws.SelStart = 19000;
  // The start lies 1,000 samples before the view. The segment comes back empty instead of being
  // cut to the part that is visible.
  EXPECT_TRUE(SegmentPeriods(ws).empty());
  ws.SelStart = 21000;
  // (60000 − 20000) / 100 is column 400, past the 300 columns of the curve.
  ws.SelEnd = 60000;
  EXPECT_TRUE(SegmentPeriods(ws).empty());
}

// The swap is kept in the workspace between calls: an answer of true reverses it, false leaves it,
// and the returned check mark reports the state after the call. The four calls therefore give off,
// on, on, off.
TEST_F(StatsCommands, TheCoordinateSwitchFlipsOnYesAndItsMarkShowsTheSwap) {
  Workspace& ws = TheWorkspace();
  // A value other than the chart's left edge, to show that the plot position is put back even when
  // the answer is No.
  ws.Stats.run.plot_x = 200;
  EXPECT_EQ(SwitchChartCoordinates(ws, false).checks, (std::vector<MenuItemState>{{kTonePatternAxes, false}}));
  EXPECT_EQ(ws.Stats.run.plot_x, stats::kChartLeft);
  EXPECT_EQ(SwitchChartCoordinates(ws, true).checks, (std::vector<MenuItemState>{{kTonePatternAxes, true}}));
  EXPECT_EQ(SwitchChartCoordinates(ws, false).checks, (std::vector<MenuItemState>{{kTonePatternAxes, true}}));
  EXPECT_EQ(SwitchChartCoordinates(ws, true).checks, (std::vector<MenuItemState>{{kTonePatternAxes, false}}));
}

TEST_F(StatsCommands, DisplaysWithoutAGroupFileSaySo) {
  Workspace& ws = TheWorkspace();
  const ChartDone chart = TonePatternChart(ws);
  EXPECT_FALSE(chart.chart);
  ASSERT_EQ(chart.change.messages.size(), 1u);
  EXPECT_EQ(chart.change.messages[0].text, stats::kNoDataFileMessage);
  EXPECT_EQ(GroupAverage(ws, 1).change.messages.at(0).text, stats::kNoDataFileMessage);
  EXPECT_EQ(ToneReportCommand(ws).change.messages.at(0).text, stats::kNoDataFileMessage);
  // A coordinate byte that is neither: the data-file message, not the length one.
  ws.Stats.run.base_name = dir_.File("g");
  std::vector<uint8_t> bin = stats::EncodeBin(stats::NewBinFile(stats::kFiveDegreeCoords));
  bin[0] = 7;
  ASSERT_TRUE(WriteFileAtomically(dir_.File("g.bin"), bin).ok());
  EXPECT_EQ(TonePatternChart(ws).change.messages.at(0).text, stats::kDataFileBadMessage);
  bin[0] = 1;
  bin.push_back(0);
  ASSERT_TRUE(WriteFileAtomically(dir_.File("g.bin"), bin).ok());
  EXPECT_EQ(TonePatternChart(ws).change.messages.at(0).text, stats::kBinBadMessage);
}

TEST_F(StatsCommands, DurationsNeedTheMarksAndAConsistentFile) {
  Workspace& ws = TheWorkspace();
  WorkspaceChange refusal;
  EXPECT_FALSE(MarkedDuration(ws, refusal));  // marks unset
  ASSERT_EQ(refusal.messages.size(), 1u);
  EXPECT_EQ(refusal.messages[0].text, stats::kNoDurationMessage);
  ws.SampleRate = 22050;
  ws.LeftMark = 1000;
  ws.RightMark = 5410;
  // Durations are whole tenths of a millisecond: (5410 − 1000) / 22050 s = 0.2 s, which is 2000.
  EXPECT_EQ(MarkedDuration(ws, refusal), 2000);  // 4410 samples: 200.0 ms

  EXPECT_EQ(CheckDurationFile(dir_.File("none.lgs"), refusal), DurationFileCheck::kMissing);
  const std::string bad = dir_.Write("bad.lgs", {1, 0, 0});
  // Cleared because the notice about the unset marks is still in it, and at(0) below would read
  // that one.
  refusal = {};
  EXPECT_EQ(CheckDurationFile(bad, refusal), DurationFileCheck::kBad);
  EXPECT_EQ(refusal.messages.at(0).text, stats::kLgsBadMessage);

  const std::string path = dir_.File("d.lgs");
  // Creates the file with the group "ab" and leaves that group open, so the next duration can be
  // added without naming a file or a group.
  EXPECT_TRUE(AddToNewDurationGroup(ws, path, "ab", true, 2000).messages.empty());
  EXPECT_EQ(CheckDurationFile(path, refusal), DurationFileCheck::kGood);
  EXPECT_TRUE(DurationGroupIsOpen(ws));
  EXPECT_TRUE(AddToCurrentGroup(ws, 3000).messages.empty());
  LeaveDurationGroup(ws);
  EXPECT_FALSE(DurationGroupIsOpen(ws));
  // The refused name adds nothing to the file, so the 10 does not enter the mean checked below.
  EXPECT_EQ(AddToNamedDurationGroup(ws, path, "zz", 10).messages.at(0).text, stats::kNoSuchNameMessage);
  const DurationsDone done = DurationsReport(ws, path);
  // The chart is dereferenced below, so the test must stop here without one.
  ASSERT_TRUE(done.chart);
  EXPECT_EQ(done.report, dir_.File(kDurationReportName));
  // The mean of 2000 and 3000 tenths is 250.0 ms. Both durations were added as positive numbers;
  // the minus sign marks a group shown on the negative side.
  EXPECT_EQ(done.chart->means, std::vector<double>{-250.0});
  EXPECT_TRUE(done.chart->negative_groups);
}

}  // namespace
}  // namespace voxtrel
