#pragma once
// The pitch, tone and duration statistics commands as workspace functions. The window asks their
// questions (file dialogs, DIALOG2/5/6/9, Yes/No) and passes the answers in; each function works on the
// files through stats/stats_session.h and returns what the window must show. What the window draws for
// them (the picked item, the prompt and notes, the tool window's displays) it draws from what they return.
//
//   40029 StartToneRun / EndToneRun      40030 ChooseItems     40035 UndoItem       40031 EndToneRun
//   40032 ToneReportCommand              40034 TonePatternChart 40033 SwitchChartCoordinates
//   40037 GroupAverage                   40052 SegmentPeriods  40050 SavePitchData  40051 PitchDataReport
//   40074 AddDuration…                   40076 DurationsReport

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/duration_stats.h"
#include "stats/pitch_data.h"
#include "stats/stats_session.h"
#include "stats/tone_chart.h"
#include "stats/tone_stats.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kPitchReportName[] = "Pitch.txt";
inline constexpr char kDurationReportName[] = "WvLength.txt";
inline constexpr char kSegmentNarrowMessage[] = "最高，最低频率相差太小，数据不足，不能画五度图！";
inline constexpr char kNotPatternChartMessage[] = "不是画声调格局图，不能改变！";
inline constexpr int32_t kMinSegmentPeriod = 1;  // samples: a period at or below this has no F0 (40052's check)

// ---- tone statistics ------------------------------------------------------------------------------

// 40029 after its dialogs: the run starts on the .pit file (group_number from DIALOG6 when adding).
WorkspaceChange StartToneRun(Workspace& ws, const std::string& pit_path, int group_number);
// 40030: picking mode.
WorkspaceChange ChooseItems(Workspace& ws);
// The item of a mode-3 click at client x in the pitch panel, or nothing.
std::optional<stats::PickedItem> ItemAt(const Workspace& ws, int x);
// The confirmed item goes into the .pit file.
WorkspaceChange StoreItem(Workspace& ws, const stats::PickedItem& item);
// 40035.
WorkspaceChange UndoItem(Workspace& ws);
// 40031 (and 40029 before a new run): the menu of an ended run, then the questions …
WorkspaceChange EndingRun(Workspace& ws);
// … the notes of a new group file (mode 31) …
WorkspaceChange CreatingGroupFile(Workspace& ws);
// … and the group built from the answers (for display 4), mode 1.
struct EndedRun {
  WorkspaceChange change;
  std::optional<stats::GroupBuilt> built;
};
EndedRun EndToneRun(Workspace& ws, const stats::EndRunAnswers& answers);
// 40032: <base>.txt written; the path to show on success.
struct ToneReportDone {
  WorkspaceChange change;
  std::optional<std::string> report;
};
ToneReportDone ToneReportCommand(Workspace& ws);

// ---- displays -----------------------------------------------------------------------------------------

// 40034: the chart of the run's group file; PlotX back at the left, mode 1.
struct ChartDone {
  WorkspaceChange change;
  std::optional<stats::ToneChart> chart;
};
ChartDone TonePatternChart(Workspace& ws);
// 40033 after its question: Yes flips CoordSwap; the item's check mark shows the swap.
WorkspaceChange SwitchChartCoordinates(Workspace& ws, bool yes);
// 40037: one group's average from the group file.
struct GroupAverageDone {
  WorkspaceChange change;
  std::optional<stats::GroupRecord> group;
  bool five_degree = true;
  double lo = 0, hi = 0;
  int plot_x = stats::kChartLeft;  // PlotX before this plot
};
GroupAverageDone GroupAverage(Workspace& ws, int group_number);
// Where the next group average starts.
void GroupAverageDrawn(Workspace& ws, int plot_end);
// 40052: the view's periods of the selection's columns c0 … c1 (nothing for a selection outside the view).
std::vector<float> SegmentPeriods(const Workspace& ws);
// The segment display opened: mode 1.
WorkspaceChange SegmentShown(Workspace& ws);
// Hi/Lo of those periods' F0 (periods above a sample) wide enough for five degrees.
bool SegmentRangeOk(const std::vector<float>& periods, int32_t sample_rate);

// ---- pitch data -----------------------------------------------------------------------------------

// 40050: the record of the selection; nothing (problem empty: say nothing) when there is none.
std::optional<stats::PitchRecord> PitchRecordOfView(const Workspace& ws, std::string& problem);
WorkspaceChange SavePitchData(Workspace& ws, const std::string& path, const stats::PitchRecord& record, bool anew);
// 40051: Pitch.txt beside the .pdt file (GBK); the report's path when it was written.
struct ReportDone {
  WorkspaceChange change;
  std::optional<std::string> report;
};
ReportDone PitchDataReport(Workspace& ws, const std::string& pdt_path);

// ---- durations ----------------------------------------------------------------------------------------

// 40074: the duration between the marks, or the change telling why there is none.
std::optional<uint16_t> MarkedDuration(const Workspace& ws, WorkspaceChange& refusal);
bool DurationGroupIsOpen(const Workspace& ws);
// No to "加入现在的统计组": the next addition asks for its file.
void LeaveDurationGroup(Workspace& ws);
WorkspaceChange AddToCurrentGroup(Workspace& ws, uint16_t value);
// The chosen file: whether it exists, and when it does whether it is a consistent duration file.
enum class DurationFileCheck { kMissing, kGood, kBad };
DurationFileCheck CheckDurationFile(const std::string& path, WorkspaceChange& refusal);
WorkspaceChange AddToNewDurationGroup(Workspace& ws, const std::string& path, const std::string& gbk_name,
                                      bool negative, uint16_t value);
WorkspaceChange AddToNamedDurationGroup(Workspace& ws, const std::string& path, const std::string& gbk_name,
                                        uint16_t value);
// 40076: WvLength.txt beside the .lgs file (GBK) and the chart's values.
struct DurationsDone {
  WorkspaceChange change;
  std::optional<std::string> report;
  std::optional<stats::DurationReportResult> chart;
};
DurationsDone DurationsReport(Workspace& ws, const std::string& lgs_path);

}  // namespace voxtrel
