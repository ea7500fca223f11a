#pragma once
// The vowel-chart commands as they change the workspace: the point chart (40057, the click of mode 26,
// 40059, 40070, 40058, 40062), the segment chart (40056), the formant and chart files (40068, 40069, 40072,
// 40073, 40082), the mean vowels (40085) and the vowel statistics (40063, 40064). The chart and the
// statistics session live in the workspace (Workspace::Vowels, Workspace::VowelStats) for the whole
// process.
//
// The window asks the questions (file names, Yes/No, the dialogs) and passes the answers in; it draws what
// the results say. Every refusal comes back as the change's message and leaves chart, files and mode as
// they were.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vowel/chart_file.h"
#include "vowel/mean_vowels.h"
#include "vowel/point_measurement.h"
#include "vowel/segment_series.h"
#include "vowel/vowel_chart.h"
#include "vowel/vowel_stats_file.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

// The fixed names of the reports, written to the current folder.
inline constexpr char kFormantReportName[] = "Formant.txt";
inline constexpr char kChartReportName[] = "VchDt.txt";
inline constexpr char kStatsReportName[] = "VwlPoints.txt";

// The file dialogs of the vowel files: filter label, pattern, title.
struct VowelFileDialog {
  const char* filter;
  const char* pattern;
  const char* title;
};
inline constexpr VowelFileDialog kSaveFormantDialog{"共振峰数据文件(*.fmt)", "*.fmt", "保存共振峰数据文件"};
inline constexpr VowelFileDialog kOpenFormantDialog{"共振峰数据文件(*.fmt)", "*.fmt", "打开共振峰数据文件"};
inline constexpr VowelFileDialog kSaveChartDialog{"元音图数据文件(*.vch)", "*.vch", "保存元音图数据文件"};
inline constexpr VowelFileDialog kOpenChartDialog{"元音图数据文件(*.vch)", "*.vch", "打开元音图数据文件"};
inline constexpr VowelFileDialog kStatsDialog{"元音统计数据文件(*.vls)", "*.vls", "打开元音统计数据文件"};

// 40059 and 40072 follow whether the chart holds a point.
MenuChanges VowelPointItems(const Workspace& ws);

// The refusal of the vowel charts above 16000 Hz (40057, 40056), or nothing.
std::optional<WorkspaceChange> RefuseHighRate(const Workspace& ws);

// 40057 after the rate check: the coordinates are asked again, mode 26, the notice how to add a point.
WorkspaceChange BeginPointChart(Workspace& ws);
// The answer to the coordinates question (Yes = hertz); it holds until the next 40057.
void ChooseChartCoordinates(Workspace& ws, bool hertz);
// A Bark chart whose speaker's reference pitch is still unknown.
bool NeedsReferencePitch(const Workspace& ws);
void SetReferencePitch(Workspace& ws, uint32_t hz);

// The click of mode 26 at column x: SelStart moves there (the old and new cursor columns for the red line),
// and the point measured there is added.
struct VowelClickResult {
  WorkspaceChange change;  // kChartFull when full; the point items; a snapshot
  int old_cursor_x = 0, new_cursor_x = 0;
  std::optional<vowel::ChartPoint> added;
};
VowelClickResult AddVowelPointAt(Workspace& ws, int x);

// 40059: the last point is taken off (false when there is none: nothing happens); mode 26, the coordinates
// kept.
bool TakeOffLastPoint(Workspace& ws);
// "No" to delete: the point measured again at SelStart with the user's correction.
void RemeasureLastPoint(Workspace& ws, vowel::Correction correction);
// The point items and a snapshot, once the window has drawn the chart again (after 40057, 40059, 40058,
// 40073).
WorkspaceChange ChartRedrawn(const Workspace& ws);

// 40070.
void SetMarkerShape(Workspace& ws, int shape);

// 40058 (the window draws the empty chart and shows ChartRedrawn).
void ClearVowelPoints(Workspace& ws);

// 40062, with the two edit fields as typed (nothing: the dialog was cancelled).
struct ManualPointResult {
  WorkspaceChange change;
  std::optional<vowel::ChartPoint> added;
};
std::optional<WorkspaceChange> RefuseManualPoint(const Workspace& ws);
ManualPointResult AddVowelPointByHand(Workspace& ws, const std::string& f1_text, const std::string& f2_text);

// 40056: the frames of the selection; mode 1 after the command (25 while it runs).
void BeginSegmentChart(Workspace& ws, bool connect);
std::vector<vowel::SeriesFrame> SegmentChartSeries(Workspace& ws);

// 40068: whether the selection is long enough, then the record measured and saved.
bool FormantSelectionLongEnough(const Workspace& ws);
WorkspaceChange SaveFormantData(Workspace& ws, const std::string& path, bool start_anew);

// 40069: the report of a formant file; `report` tells whether Formant.txt was written.
struct ReportResult {
  WorkspaceChange change;
  bool report = false;
};
ReportResult ShowFormantData(Workspace& ws, const std::string& path);

// 40072: the points of the chart saved in its coordinates (nothing when there are no points).
bool ChartHasPoints(const Workspace& ws);
// Said before the save when the Bark file cannot keep the F3 of some points.
std::optional<WorkspaceChange> F3DropNotice(const Workspace& ws);
WorkspaceChange SaveVowelChart(Workspace& ws, const std::string& path);

// 40073: the chart read from the file with its coordinates, mode 26 (the window draws it and shows
// ChartRedrawn); on a refusal `loaded` is false and the change says why.
struct LoadResult {
  WorkspaceChange change;
  bool loaded = false;
};
LoadResult ShowVowelChart(Workspace& ws, const std::string& path);
// 40082: the points read (the chart keeps its coordinates) and written as VchDt.txt; mode 26.
LoadResult ShowVowelChartData(Workspace& ws, const std::string& path);

// 40085.
std::optional<WorkspaceChange> RefuseMeanVowels(const Workspace& ws);
void SetMeanVowelGroup(Workspace& ws, int group);
std::vector<vowel::MeanVowelMark> MeanVowelMarksOf(const Workspace& ws);

// 40063: refused without a point or outside mode 26; else the token of the last point.
std::optional<WorkspaceChange> RefuseStatsToken(const Workspace& ws);
vowel::VowelToken LastToken(const Workspace& ws);
WorkspaceChange StatsOutcomeShown(const vowel::StatsOutcome& outcome);

// 40064: refused outside mode 26; then the file read and the report's first part.
std::optional<WorkspaceChange> RefuseStatsDisplay(const Workspace& ws);
struct StatsDisplay {
  std::optional<WorkspaceChange> refusal;
  std::vector<vowel::GroupSummary> groups;
  std::string report;  // UTF-8
};
StatsDisplay ReadStatsForDisplay(const std::string& path);
// The plot's points (nothing: too few data, the report written as it stands and the notice), and the report
// written with the plot's part.
struct StatsPlot {
  WorkspaceChange change;
  std::optional<std::vector<vowel::GroupPlotPoint>> points;
  bool report = false;  // VwlPoints.txt written
};
StatsPlot PlotStatsGroups(const StatsDisplay& display);

}  // namespace voxtrel
