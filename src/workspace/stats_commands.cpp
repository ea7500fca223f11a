#include "workspace/stats_commands.h"

#include <algorithm>
#include <cmath>

#include "text/atomic_file.h"
#include "text/gbk.h"
#include "text/regular_file.h"
#include "workspace/command_codes.h"
#include "workspace/menu_rules.h"

namespace voxtrel {
namespace {

constexpr char kNoPitchDataFileMessage[] = "无基频数据文件！";
constexpr char kNoDurationFileMessage[] = "无此音长统计数据文件！";
constexpr char kReportOpenMessage[] = "文件打开错误！";
constexpr char kErrorCaption[] = "错误";
constexpr int kPitchColumnsPerSecond = 100;  // the view's pitch curve: one period per 10 ms
constexpr int kSegmentLoStart = 10000;       // Hz: the lowest F0 starts above any voice

void Put(MenuChanges& changes, std::initializer_list<CommandCode> codes, bool enabled) {
  for (CommandCode code : codes) changes.push_back({code, enabled});
}

// A refusal of the statistics files; the group lookups carry the caption "错误" as they always have.
Notice Refusal(const std::string& text) {
  // The caption is chosen by comparing the text itself, so a lookup refusal has to arrive
  // unaltered to get it.
  const bool lookup = text == stats::kNoSuchGroupMessage;
  return {lookup ? kErrorCaption : "", text, true};
}

// The callers add "/" and a name to the result. "a/b.pdt" gives "a", a bare name gives ".", and
// "/b.pdt" gives an empty string, which still makes a correct path in the root.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A plain function because DurationReport takes its name converter by address.
std::string GbkNameToUtf8(const std::string& gbk) { return GbkToUtf8(gbk).text; }

struct BinLoad {
  std::optional<stats::BinFile> bin;
  std::string refusal;
};
BinLoad LoadBin(const stats::ToneRun& run) {
  BinLoad r;
  const auto bytes = run.base_name.empty() ? std::nullopt : ReadRegularFileBytes(stats::BinPath(run));
  if (!bytes) {
    r.refusal = stats::kNoDataFileMessage;
    return r;
  }
  stats::BinRead read = stats::ReadBin(*bytes);
  if (!read.file) {
    r.refusal = read.problem == stats::BinProblem::kCoords ? stats::kDataFileBadMessage : stats::kBinBadMessage;
    return r;
  }
  r.bin = std::move(read.file);
  return r;
}

}  // namespace

// ---- tone statistics ------------------------------------------------------------------------------

WorkspaceChange StartToneRun(Workspace& ws, const std::string& pit_path, int group_number) {
  StatsState& st = ws.Stats;
  const stats::StartResult started = stats::StartRun(st.run, pit_path, group_number);
  WorkspaceChange change;
  // Placed ahead of the switch so that it holds for every outcome, a refused start included.
  Put(change.menu, {kUndoStatisticsItem}, false);
  switch (started.outcome) {
    case stats::StartOutcome::kCannotCreate:
      change.messages.push_back({"", started.message, true});
      ws.AnalysisMode = mode::Waveform;
      change.redraw = Redraw::kModePaint;
      change.snapshot = true;
      break;
    // A refusal leaves the mode and the picture alone, unlike a file that cannot be created, which
    // returns to the waveform.
    case stats::StartOutcome::kRefused:
      change.messages.push_back(Refusal(started.message));
      break;
    // No run is opened here: the displays become available, but choosing and ending items do not.
    case stats::StartOutcome::kNoGroupNumber:
      Put(change.menu, {kTonePatternPlot, kGroupMeanPlot, kShowStatistics}, true);
      break;
    case stats::StartOutcome::kStarted:
      st.run_open = true;
      Put(change.menu, {kChooseStatisticsItems, kEndStatistics, kTonePatternPlot, kGroupMeanPlot, kShowStatistics},
          true);
      Put(change.menu, {kEnterPitchStatistics}, false);
      // Set before the check mark is worked out from it on the next line.
      ws.HintsOn = 1;
      change.checks.push_back({kHintToggle, HintCheckRule(ws.HintsOn)});
      // The paint of mode 30 draws the bands afresh (the amplitude curve with them) and the run's notes.
      ws.AnalysisMode = mode::PitchStatisticsEntered;
      change.redraw = Redraw::kModePaint;
      change.snapshot = true;
      break;
  }
  return change;
}

WorkspaceChange ChooseItems(Workspace& ws) {
  ws.AnalysisMode = mode::ToneStatistics;
  WorkspaceChange change;
  change.snapshot = true;
  return change;
}

// Turns a client x into a column of the pitch track by taking off the left margin. A click in that
// margin gives a negative column and no item, and so does one at or beyond the right end.
std::optional<stats::PickedItem> ItemAt(const Workspace& ws, int x) {
  const int end = ws.ClientWidth - LeftMargin;
  const int k = x - LeftMargin;
  if (k < 0 || k >= end) return std::nullopt;
  return stats::PickItem(ws.PitchTrack, k, end, ws.Stats.run.settings.unit);
}

WorkspaceChange StoreItem(Workspace& ws, const stats::PickedItem& item) {
  WorkspaceChange change;
  if (const auto refused = stats::StorePickedItem(ws.Stats.run, item)) change.messages.push_back(Refusal(*refused));
  // Goes by the run's total and not by this one store, so undo is still offered after a refused
  // item when earlier ones exist.
  if (ws.Stats.run.syllable_total >= 1) Put(change.menu, {kUndoStatisticsItem}, true);
  change.snapshot = true;
  return change;
}

WorkspaceChange UndoItem(Workspace& ws) {
  const stats::UndoResult undone = stats::UndoPickedItem(ws.Stats.run);
  WorkspaceChange change;
  // A message comes back either way; its last field is true, as for refusals, when nothing was
  // undone.
  change.messages.push_back({"", undone.message, !undone.undone});
  if (ws.Stats.run.syllable_total <= 0) Put(change.menu, {kUndoStatisticsItem}, false);
  change.snapshot = true;
  return change;
}

WorkspaceChange EndingRun(Workspace& ws) {
  // Closes the run for the menu but keeps its data, which EndToneRun still needs once the
  // questions are answered.
  ws.Stats.run_open = false;
  WorkspaceChange change;
  Put(change.menu, {kChooseStatisticsItems, kEndStatistics}, false);
  Put(change.menu, {kEnterPitchStatistics}, true);
  return change;
}

WorkspaceChange CreatingGroupFile(Workspace& ws) {
  ws.AnalysisMode = mode::StatisticsDisplay;
  return Redrawn(Redraw::kModePaint);
}

EndedRun EndToneRun(Workspace& ws, const stats::EndRunAnswers& answers) {
  EndedRun r;
  stats::EndRunResult ended = stats::EndRun(ws.Stats.run, answers, ws.SampleRate);
  // A message does not stop the ending: the menu, mode and redraw below are the same with or
  // without one.
  if (!ended.message.empty()) r.change.messages.push_back(Refusal(ended.message));
  r.built = ended.built;
  Put(r.change.menu, {kUndoStatisticsItem}, false);
  ws.AnalysisMode = mode::Waveform;
  r.change.redraw = Redraw::kModePaint;
  r.change.snapshot = true;
  return r;
}

ToneReportDone ToneReportCommand(Workspace& ws) {
  ToneReportDone r;
  // The mode and redraw are set before the checks, so a refused report also returns to the
  // waveform.
  ws.AnalysisMode = mode::Waveform;
  r.change.redraw = Redraw::kModePaint;
  r.change.snapshot = true;
  if (ws.Stats.run.base_name.empty()) {
    r.change.messages.push_back(Refusal(stats::kNoDataFileMessage));
  } else if (const auto refused = stats::WriteToneReport(ws.Stats.run)) {
    // Built by hand rather than through Refusal, because here it is the narrow range message that
    // carries the error caption.
    r.change.messages.push_back({*refused == stats::kNarrowRangeMessage ? kErrorCaption : "", *refused, true});
  } else {
    r.report = stats::ReportPath(ws.Stats.run);
  }
  return r;
}

// ---- displays -----------------------------------------------------------------------------------------

ChartDone TonePatternChart(Workspace& ws) {
  ChartDone r;
  BinLoad load = LoadBin(ws.Stats.run);
  // Both refusals return before the workspace is touched, so a failed chart leaves the mode and
  // plot_x as they were.
  if (!load.bin) {
    r.change.messages.push_back(Refusal(load.refusal));
    return r;
  }
  stats::ToneChartResult chart = stats::ToneChartOf(*load.bin, ws.Stats.coord_swap);
  if (!chart.chart) {
    r.change.messages.push_back(Refusal(chart.refusal));
    return r;
  }
  r.chart = std::move(chart.chart);
  ws.Stats.run.plot_x = stats::kChartLeft;
  ws.AnalysisMode = mode::Waveform;
  r.change.redraw = Redraw::kModePaint;
  r.change.snapshot = true;
  return r;
}

WorkspaceChange SwitchChartCoordinates(Workspace& ws, bool yes) {
  if (yes) ws.Stats.coord_swap = !ws.Stats.coord_swap;
  // Reset after a No as well, so the next group average starts at the left again.
  ws.Stats.run.plot_x = stats::kChartLeft;
  WorkspaceChange change;
  // The mark says that the chart shows the other coordinates than its file's.
  change.checks.push_back({kTonePatternAxes, ws.Stats.coord_swap});
  return change;
}

GroupAverageDone GroupAverage(Workspace& ws, int group_number) {
  GroupAverageDone r;
  BinLoad load = LoadBin(ws.Stats.run);
  if (!load.bin) {
    r.change.messages.push_back(Refusal(load.refusal));
    return r;
  }
  const stats::GroupAverageSetup setup = stats::GroupAverageOf(*load.bin, group_number);
  if (!setup.group) {
    r.change.messages.push_back(Refusal(setup.refusal));
    return r;
  }
  // setup.group is an index into the loaded groups. The record is copied because load ends with
  // this function.
  r.group = load.bin->groups[*setup.group];
  r.five_degree = setup.five_degree;
  r.lo = setup.lo;
  r.hi = setup.hi;
  // Hands out the start for this plot; GroupAverageDrawn later stores where it ended, which sets
  // successive averages side by side.
  r.plot_x = ws.Stats.run.plot_x;
  ws.Stats.run.group_number = static_cast<int16_t>(group_number);
  ws.AnalysisMode = mode::Waveform;
  return r;
}

void GroupAverageDrawn(Workspace& ws, int plot_end) { ws.Stats.run.plot_x = static_cast<int16_t>(plot_end); }

std::vector<float> SegmentPeriods(const Workspace& ws) {
  // Keeps the divisions below from dividing by zero when no rate is set.
  const int rate = std::max<int32_t>(1, ws.SampleRate);
  // Turns samples into columns of 10 ms, in 64 bits so the product cannot overflow. At 11025 Hz
  // with ViewStart 11025, a selection from 22050 to 33075 gives columns 100 and 200.
  const int64_t c0 = (int64_t{ws.SelStart} - ws.ViewStart) * kPitchColumnsPerSecond / rate;
  const int64_t c1 = (int64_t{ws.SelEnd} - ws.ViewStart) * kPitchColumnsPerSecond / rate;
  const int64_t size = static_cast<int64_t>(ws.PitchTrack.size());
  // Also catches an empty track, where no column is below the size.
  if (c0 < 0 || c1 < c0 || c1 >= size) return {};
  // The + 1 takes in the last column too, so columns 100 to 200 return 101 periods.
  return std::vector<float>(ws.PitchTrack.begin() + c0, ws.PitchTrack.begin() + c1 + 1);
}

WorkspaceChange SegmentShown(Workspace& ws) {
  ws.AnalysisMode = mode::Waveform;
  return {};
}

bool SegmentRangeOk(const std::vector<float>& periods, int32_t sample_rate) {
  // The starting values are inverted so that the first usable period replaces both. With none, 0
  // and 10000 go to the range check as they are.
  int hi = 0, lo = kSegmentLoStart;
  for (float p : periods) {
    // Written as a negated comparison so that NaN is skipped too, along with the -1 of columns
    // without pitch.
    if (!(p > kMinSegmentPeriod)) continue;
    // At 11025 Hz, periods of 50 and 100 samples become 220 and 110 Hz, with the fraction dropped.
    const int f = static_cast<int>(sample_rate / p);
    hi = std::max(hi, f);
    lo = std::min(lo, f);
  }
  return stats::FiveDegreeRangeOk(lo, hi);
}

// ---- pitch data -----------------------------------------------------------------------------------

std::optional<stats::PitchRecord> PitchRecordOfView(const Workspace& ws, std::string& problem) {
  return stats::PitchRecordOfSelection(ws.PitchTrack, ws.ViewStart, ws.SelStart, ws.SelEnd, ws.SampleRate,
                                       ws.TimeScale, problem);
}

WorkspaceChange SavePitchData(Workspace&, const std::string& path, const stats::PitchRecord& record, bool anew) {
  WorkspaceChange change;
  if (const auto refused = stats::SavePitchRecord(path, record, anew)) change.messages.push_back(Refusal(*refused));
  change.snapshot = true;
  return change;
}

ReportDone PitchDataReport(Workspace& ws, const std::string& pdt_path) {
  ReportDone r;
  r.change.redraw = Redraw::kBands;
  r.change.snapshot = true;
  const auto bytes = ReadRegularFileBytes(pdt_path);
  if (!bytes) {
    r.change.messages.push_back(Refusal(kNoPitchDataFileMessage));
    return r;
  }
  const stats::PdtContents contents = stats::ReadPdt(*bytes);
  const std::string report = FolderOf(pdt_path) + "/" + kPitchReportName;
  if (!WriteFileAtomically(report, Utf8ToGbk(stats::PitchReport(contents, ws.SampleRate)).text).ok()) {
    r.change.messages.push_back(Refusal(kReportOpenMessage));
    return r;
  }
  if (contents.bad_record) r.change.messages.push_back(Refusal(stats::kPdtBadRecordMessage));
  r.report = report;
  return r;
}

// ---- durations ----------------------------------------------------------------------------------------

std::optional<uint16_t> MarkedDuration(const Workspace& ws, WorkspaceChange& refusal) {
  std::string problem;
  const std::optional<uint16_t> d = stats::DurationValue(ws.LeftMark, ws.RightMark, ws.SampleRate, problem);
  // The caller's change is overwritten just when there is no duration; otherwise it keeps what it
  // held.
  if (!d) refusal = Told("", problem, true);
  return d;
}

bool DurationGroupIsOpen(const Workspace& ws) { return ws.Stats.durations.open; }

void LeaveDurationGroup(Workspace& ws) { ws.Stats.durations.open = false; }

namespace {
// The common ending of the three additions: a refusal becomes a message, and a snapshot is asked
// for in either case.
WorkspaceChange Added(const std::optional<std::string>& refused) {
  WorkspaceChange change;
  if (refused) change.messages.push_back(Refusal(*refused));
  change.snapshot = true;
  return change;
}
}  // namespace

WorkspaceChange AddToCurrentGroup(Workspace& ws, uint16_t value) {
  return Added(stats::AddToOpenGroup(ws.Stats.durations, value));
}

DurationFileCheck CheckDurationFile(const std::string& path, WorkspaceChange& refusal) {
  if (!IsRegularFile(path)) return DurationFileCheck::kMissing;
  const auto bytes = ReadRegularFileBytes(path);
  if (!bytes) {
    refusal = Told("", stats::kFileOpenRetryMessage, true);
    return DurationFileCheck::kBad;
  }
  if (!stats::ReadLgs(*bytes)) {
    refusal = Told("", stats::kLgsBadMessage, true);
    return DurationFileCheck::kBad;
  }
  return DurationFileCheck::kGood;
}

WorkspaceChange AddToNewDurationGroup(Workspace& ws, const std::string& path, const std::string& gbk_name,
                                      bool negative, uint16_t value) {
  return Added(stats::AddToNewGroup(ws.Stats.durations, path, gbk_name, negative, value));
}

WorkspaceChange AddToNamedDurationGroup(Workspace& ws, const std::string& path, const std::string& gbk_name,
                                        uint16_t value) {
  return Added(stats::AddToNamedGroup(ws.Stats.durations, path, gbk_name, value));
}

DurationsDone DurationsReport(Workspace&, const std::string& lgs_path) {
  DurationsDone r;
  r.change.snapshot = true;
  const auto bytes = ReadRegularFileBytes(lgs_path);
  if (!bytes) {
    r.change.messages.push_back(Refusal(kNoDurationFileMessage));
    return r;
  }
  const std::optional<stats::LgsFile> file = stats::ReadLgs(*bytes);
  if (!file) {
    r.change.messages.push_back(Refusal(stats::kLgsBadMessage));
    return r;
  }
  stats::DurationReportResult report = stats::DurationReport(*file, &GbkNameToUtf8);
  const std::string path = FolderOf(lgs_path) + "/" + kDurationReportName;
  if (!WriteFileAtomically(path, Utf8ToGbk(report.text).text).ok()) {
    r.change.messages.push_back(Refusal(kReportOpenMessage));
    return r;
  }
  r.report = path;
  r.chart = std::move(report);
  return r;
}

}  // namespace voxtrel
