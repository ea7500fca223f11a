// The vowel-chart commands on the workspace: refusals and what they leave, manual points, loading and the
// reports of the chart and the statistics files.
#include "workspace/vowel_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../vowel/vowel_test_support.h"
#include "vowel/file_store.h"
#include "vowel/vowel_messages.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

namespace msg = vowel::message;

// Every test starts from a reset workspace with a scratch folder as the current directory, so bare
// names such as "bad.vch" and the report names resolve there. The workspace is one shared object,
// which is why it is reset on both sides of a test.
class VowelCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkspace();
    old_dir_ = std::filesystem::current_path();
    // File("x") is used only for its parent path, which is the scratch folder itself.
    std::filesystem::current_path(std::filesystem::path(folder_.File("x")).parent_path());
  }
  void TearDown() override {
    // The old directory comes back here because folder_ is destroyed only after TearDown, and the
    // process should no longer be standing in it by then.
    std::filesystem::current_path(old_dir_);
    ResetWorkspace();
  }
  // Gives the last message's text, or an empty string when there is none, so comparing with ""
  // checks that a command stayed silent.
  static std::string Text(const WorkspaceChange& c) { return c.messages.empty() ? "" : c.messages.back().text; }
  static bool Item(const WorkspaceChange& c, CommandCode code) {
    for (const MenuItemState& item : c.menu)
      if (item.command == code) return item.enabled;
    // A missing item fails the test outright; returning false alone would let an EXPECT_FALSE on a
    // mistyped code pass.
    ADD_FAILURE() << "no item " << code;
    return false;
  }

  testing::ScratchFolder folder_;
  std::filesystem::path old_dir_;
};

TEST_F(VowelCommands, RatesAbove16000AreRefusedAndTheChartStartsInMode26) {
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 16001;
  ASSERT_TRUE(RefuseHighRate(ws));
  EXPECT_EQ(RefuseHighRate(ws)->messages[0].caption, msg::kRateTooHighCaption);
  ws.SampleRate = 16000;
  EXPECT_FALSE(RefuseHighRate(ws));
  // Set to true first so that the check below proves BeginPointChart clears it.
  ws.Vowels.coordinates_chosen = true;
  const WorkspaceChange c = BeginPointChart(ws);
  EXPECT_EQ(ws.AnalysisMode, mode::VowelChart);
  EXPECT_FALSE(ws.Vowels.coordinates_chosen);
  EXPECT_EQ(Text(c), msg::kClickToAdd);
}

TEST_F(VowelCommands, ManualPointsAreReadCheckedAndCounted) {
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::Waveform;
  ASSERT_TRUE(RefuseManualPoint(ws));
  EXPECT_EQ(Text(*RefuseManualPoint(ws)), msg::kOnlyInPointChart);
  ws.AnalysisMode = mode::VowelChart;
  // The rows sit on the edges: 150 and 4000 are accepted, 149 and 4001 refused, equal values
  // refused. Surrounding blanks are tolerated, while an empty field, a letter among digits and a
  // number too large for 32 bits are not.
  const struct {
    const char *f1, *f2;
    bool added;
  } cases[] = {
      {"300", "2300", true}, {" 150 ", "420", true}, {"1500", "4000", true},
      {"149", "2300", false}, {"300", "4001", false}, {"900", "900", false},
      {"", "2300", false},   {"3o0", "2300", false}, {"300", "99999999999", false},
  };
  size_t count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.f1) + " / " + c.f2);
    const ManualPointResult r = AddVowelPointByHand(ws, c.f1, c.f2);
    EXPECT_EQ(r.added.has_value(), c.added);
    EXPECT_EQ(Text(r.change), c.added ? "" : msg::kBadManualValues);
    // The bool adds 1 or 0, so after a refused row the chart must still hold the earlier count.
    count += c.added;
    EXPECT_EQ(ws.Vowels.points.size(), count);
    EXPECT_EQ(Item(r.change, kUndoVowelPoint), count > 0);
  }
  while (ws.Vowels.points.size() < vowel::kMaxChartPoints) AddVowelPointByHand(ws, "300", "2300");
  // The chart now holds exactly kMaxChartPoints, so values accepted a moment ago are refused for
  // lack of room.
  const ManualPointResult full = AddVowelPointByHand(ws, "300", "2300");
  EXPECT_FALSE(full.added);
  EXPECT_EQ(Text(full.change), msg::kChartFull);
  EXPECT_TRUE(full.change.messages[0].error_icon);
}

TEST_F(VowelCommands, UndoOnAnEmptyChartDoesNothing) {
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::Waveform;
  EXPECT_FALSE(TakeOffLastPoint(ws));
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
  ws.AnalysisMode = mode::VowelChart;
  AddVowelPointByHand(ws, "300", "2300");
  // Leaving the chart mode by hand shows that a successful undo switches back to it, whereas the
  // undo on an empty chart above left the mode alone.
  ws.AnalysisMode = mode::Waveform;
  EXPECT_TRUE(TakeOffLastPoint(ws));
  EXPECT_EQ(ws.AnalysisMode, mode::VowelChart);
  EXPECT_TRUE(ws.Vowels.coordinates_chosen);
  // The only point is gone, so there is nothing to save.
  EXPECT_FALSE(Item(ChartRedrawn(ws), kSaveVowelChart));
}

TEST_F(VowelCommands, AClickOnSilenceMovesTheCursorAndAddsNothing) {
  Workspace& ws = TheWorkspace();
  ws.SampleRate = 11025;
  ws.SampleCount = 22050;
  ws.AnalysisMode = mode::VowelChart;
  // The reset left the signal all zeros. It lasts two seconds, about 200 columns, so x = 1000 lies
  // far beyond its end.
  const VowelClickResult r = AddVowelPointAt(ws, 1000);  // past the signal: the last frame's start
  EXPECT_EQ(ws.SelStart, 22050 - 600);
  // The start is pulled back to sample 21450; 21450 * 100 / 11025 is 194 in whole numbers, so the
  // cursor lands at 214.
  EXPECT_EQ(r.new_cursor_x, 20 + (22050 - 600) * 100 / 11025);
  EXPECT_FALSE(r.added);
  EXPECT_TRUE(r.change.messages.empty());
  EXPECT_FALSE(Item(r.change, kUndoVowelPoint));
}

TEST_F(VowelCommands, ABadChartFileLeavesTheChartAsItWas) {
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::Waveform;
  // Two placeholder points make it visible if a failed load clears or replaces the chart.
  ws.Vowels.points.resize(2);
  // The explicit length is needed because the zero byte would otherwise end the string after one
  // character.
  testing::WriteBytes("bad.vch", std::string("\x05\x00\x01\x02", 4));  // 5 points announced, none there
  const LoadResult bad = ShowVowelChart(ws, "bad.vch");
  EXPECT_FALSE(bad.loaded);
  EXPECT_EQ(Text(bad.change), msg::kBadChartFile);
  EXPECT_EQ(Text(ShowVowelChart(ws, "missing.vch").change), msg::kNoChartFile);
  EXPECT_EQ(Text(ShowVowelChartData(ws, "missing.vch").change), msg::kNoChartFile);
  EXPECT_EQ(ws.Vowels.points.size(), 2u);
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
  EXPECT_FALSE(std::filesystem::exists(kChartReportName));
}

TEST_F(VowelCommands, OneGroupWritesTheReportAndTellsTooFewData) {
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::Waveform;
  EXPECT_EQ(Text(*RefuseStatsToken(ws)), msg::kNeedsPoint);
  EXPECT_EQ(Text(*RefuseStatsDisplay(ws)), msg::kStatsNeedsChart);
  ws.AnalysisMode = mode::VowelChart;
  EXPECT_TRUE(RefuseStatsToken(ws));  // no point yet
  AddVowelPointByHand(ws, "300", "2300");
  // Both commands need the chart mode, and the token also needs a point; with both in place
  // neither refuses.
  EXPECT_FALSE(RefuseStatsToken(ws));
  EXPECT_FALSE(RefuseStatsDisplay(ws));

  vowel::VowelStatsSession& session = ws.VowelStats;
  // The later steps read g.vls back, so a failed add stops the test here.
  ASSERT_TRUE(vowel::AddToNewGroup(session, "g.vls", "i", LastToken(ws)).added);
  const StatsDisplay display = ReadStatsForDisplay("g.vls");
  ASSERT_FALSE(display.refusal);
  const StatsPlot plot = PlotStatsGroups(display);
  EXPECT_FALSE(plot.points);
  EXPECT_FALSE(plot.report);
  EXPECT_EQ(Text(plot.change), msg::kTooFewData);
  // The report file is written even though a single one-token group is too little to plot.
  EXPECT_EQ(testing::ReadBytes(kStatsReportName), vowel::ReportBytes(display.report));
  EXPECT_EQ(Text(*ReadStatsForDisplay("missing.vls").refusal), msg::kNoStatsFile);
  testing::WriteBytes("bad.vls", std::string("\x02\x00", 2));  // two groups announced, none there
  EXPECT_EQ(Text(*ReadStatsForDisplay("bad.vls").refusal), msg::kBadStatsFile);
}

}  // namespace
}  // namespace voxtrel
