#include "workspace/vowel_commands.h"

#include <algorithm>
#include <span>

#include "text/atomic_file.h"
#include "text/regular_file.h"
#include "vowel/file_store.h"
#include "vowel/formant_file.h"
#include "vowel/vowel_messages.h"
#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

namespace msg = vowel::message;

// Covers only the filled part of the buffer; the clamp keeps a count outside 0 ... SignalCapacity
// from giving a span beyond it.
std::span<const int16_t> SignalOf(const Workspace& ws) {
  return {ws.SignalBuffer.data(), static_cast<size_t>(std::clamp<int32_t>(ws.SampleCount, 0, SignalCapacity))};
}

WorkspaceChange Error(const char* text) { return Told("", text, true); }

}  // namespace

MenuChanges VowelPointItems(const Workspace& ws) {
  const bool on = vowel::PointItemsEnabled(ws.Vowels);
  return {{kUndoVowelPoint, on}, {kSaveVowelChart, on}};
}

std::optional<WorkspaceChange> RefuseHighRate(const Workspace& ws) {
  if (ws.SampleRate <= vowel::kMaxChartRate) return std::nullopt;
  return Told(msg::kRateTooHighCaption, msg::kRateTooHigh, false);
}

WorkspaceChange BeginPointChart(Workspace& ws) {
  // Stays false until ChooseChartCoordinates runs, so a new point chart begins with its
  // coordinates undecided.
  ws.Vowels.coordinates_chosen = false;
  ws.AnalysisMode = mode::VowelChart;
  return Told(msg::kClickToAddCaption, msg::kClickToAdd, false);
}

void ChooseChartCoordinates(Workspace& ws, bool hertz) {
  ws.Vowels.coordinates = hertz ? vowel::Coordinates::kHertz : vowel::Coordinates::kRelativeBark;
  ws.Vowels.coordinates_chosen = true;
}

// A reference of 0 stands for none given. Hertz coordinates do not ask for one.
bool NeedsReferencePitch(const Workspace& ws) {
  return ws.Vowels.coordinates == vowel::Coordinates::kRelativeBark && ws.Vowels.reference_f0 == 0;
}

void SetReferencePitch(Workspace& ws, uint32_t hz) {
  // The field is 16 bits and signed: 40,000 is stored as 32,767, where a bare cast would turn it
  // into −25,536.
  ws.Vowels.reference_f0 = static_cast<int16_t>(std::min<uint32_t>(hz, 32767));
}

VowelClickResult AddVowelPointAt(Workspace& ws, int x) {
  VowelClickResult r;
  // Kept because the next line overwrites SelStart, and the old position is needed for
  // old_cursor_x.
  const int32_t old_sel = ws.SelStart;
  ws.SelStart = vowel::ClickedSample(x, ws.ViewStart, ws.SampleRate, ws.TimeScale, ws.SampleCount);
  const int per_second = std::max<int>(1, ws.SampleRate);
  // Column of a sample on screen: with ViewStart 0, 16,000 Hz and TimeScale 100, sample 16,000
  // lies 100 pixels right of LeftMargin. The 64-bit product avoids overflow on long signals, and
  // per_second is at least 1 so that a zero rate cannot divide.
  r.old_cursor_x = LeftMargin + static_cast<int>(int64_t{old_sel - ws.ViewStart} * ws.TimeScale / per_second);
  r.new_cursor_x = LeftMargin + static_cast<int>(int64_t{ws.SelStart - ws.ViewStart} * ws.TimeScale / per_second);
  // The selection has already moved by now, so a click on a full chart still shifts the cursor and
  // only the measurement is skipped.
  if (vowel::ChartFull(ws.Vowels)) {
    r.change = Told("", msg::kChartFull, true);
  } else {
    const vowel::VowelFormants f = vowel::MeasurePoint(SignalOf(ws), ws.SelStart, ws.SampleRate, ws.AmplitudePeak);
    // Any result but kAdded leaves r.added empty and gives no message here.
    if (vowel::AddMeasuredPoint(ws.Vowels, f) == vowel::AddResult::kAdded) r.added = ws.Vowels.points.back();
  }
  r.change.menu = VowelPointItems(ws);
  r.change.snapshot = true;
  return r;
}

// Changes nothing when there is no point to remove. Otherwise it also returns to the point chart
// with the coordinates counted as chosen, so the remaining points can be shown without asking
// again.
bool TakeOffLastPoint(Workspace& ws) {
  if (!vowel::RemoveLastPoint(ws.Vowels)) return false;
  ws.AnalysisMode = mode::VowelChart;
  ws.Vowels.coordinates_chosen = true;
  return true;
}

// Measures at the current SelStart and appends the corrected formants; it removes nothing itself.
// To replace a point, TakeOffLastPoint has to come first and SelStart must still be where that
// point was clicked.
void RemeasureLastPoint(Workspace& ws, vowel::Correction correction) {
  const vowel::VowelFormants f = vowel::MeasurePoint(SignalOf(ws), ws.SelStart, ws.SampleRate, ws.AmplitudePeak);
  vowel::AddMeasuredPoint(ws.Vowels, vowel::Corrected(f, correction));
}

WorkspaceChange ChartRedrawn(const Workspace& ws) {
  WorkspaceChange change;
  change.menu = VowelPointItems(ws);
  change.snapshot = true;
  return change;
}

void SetMarkerShape(Workspace& ws, int shape) {
  // A shape out of range is ignored and the current one kept, so the cast below yields a listed
  // shape.
  if (shape < 0 || shape >= vowel::kPointShapeCount) return;
  ws.Vowels.current_shape = static_cast<vowel::MarkerShape>(shape);
}

void ClearVowelPoints(Workspace& ws) {
  vowel::ClearPoints(ws.Vowels);
  ws.AnalysisMode = mode::VowelChart;
  ws.Vowels.coordinates_chosen = true;
}

std::optional<WorkspaceChange> RefuseManualPoint(const Workspace& ws) {
  if (ws.AnalysisMode == mode::VowelChart) return std::nullopt;
  return Told("", msg::kOnlyInPointChart, false);
}

ManualPointResult AddVowelPointByHand(Workspace& ws, const std::string& f1_text, const std::string& f2_text) {
  ManualPointResult r;
  const std::optional<uint32_t> f1 = vowel::ReadUnsignedField(f1_text);
  const std::optional<uint32_t> f2 = vowel::ReadUnsignedField(f2_text);
  // Both fields must have parsed before either is dereferenced; an unreadable field takes the same
  // path as values the chart rejects.
  const vowel::AddResult result = f1 && f2 ? vowel::AddManualPoint(ws.Vowels, *f1, *f2) : vowel::AddResult::kBadValues;
  switch (result) {
    case vowel::AddResult::kBadValues:
    case vowel::AddResult::kRejected:
      r.change = Told("", msg::kBadManualValues, false);
      break;
    case vowel::AddResult::kFull:
      r.change = Told("", msg::kChartFull, true);
      break;
    case vowel::AddResult::kAdded:
      r.added = ws.Vowels.points.back();
      break;
  }
  r.change.menu = VowelPointItems(ws);
  r.change.snapshot = true;
  return r;
}

void BeginSegmentChart(Workspace& ws, bool connect) {
  ws.AnalysisMode = mode::VowelSegmentChart;
  ws.Vowels.connect_points = connect;
}

std::vector<vowel::SeriesFrame> SegmentChartSeries(Workspace& ws) {
  std::vector<vowel::SeriesFrame> series =
      vowel::SegmentSeries(SignalOf(ws), ws.SelStart, ws.SelEnd, ws.SampleRate, ws.AmplitudePeak);
  // The mode goes back to the waveform as soon as the series is taken, so the caller draws from
  // the returned frames. RefuseMeanVowels called after this refuses, because the segment chart
  // mode is over.
  ws.AnalysisMode = mode::Waveform;
  return series;
}

bool FormantSelectionLongEnough(const Workspace& ws) {
  return ws.SelEnd - ws.SelStart >= vowel::kMinFormantSelection;
}

WorkspaceChange SaveFormantData(Workspace& ws, const std::string& path, bool start_anew) {
  const vowel::FormantRecord record =
      vowel::MeasureFormantRecord(SignalOf(ws), ws.SelStart, ws.SelEnd, ws.SampleRate, ws.AmplitudePeak);
  // Both write failures leave the switch for the common message at the end; a missing file has its
  // own.
  switch (vowel::SaveFormantRecord(path, record, start_anew)) {
    case vowel::SaveResult::kSaved:
      return {};
    case vowel::SaveResult::kNoSuchFile:
      return Error(msg::kNoSuchFile);
    case vowel::SaveResult::kCannotCreate:
    case vowel::SaveResult::kCannotWrite:
      break;
  }
  return Error(msg::kCannotCreate);
}

ReportResult ShowFormantData(Workspace& ws, const std::string& path) {
  ReportResult r;
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestDataFileBytes).bytes;
  if (!bytes) {
    r.change = Error(msg::kNoFormantFile);
    return r;
  }
  const vowel::FormantFile file = vowel::DecodeFormantFile(*bytes);
  if (!vowel::WriteReport(kFormantReportName, vowel::FormantReport(file, ws.SampleRate))) {
    r.change = Error(msg::kReportOpenError);
    return r;
  }
  if (file.damaged) r.change.messages.push_back({"", msg::kBadFormantFile, true});
  r.change.redraw = Redraw::kBands;
  r.change.snapshot = true;
  r.report = true;
  return r;
}

bool ChartHasPoints(const Workspace& ws) { return !ws.Vowels.points.empty(); }

// Counts against the coordinates now chosen, the same ones SaveVowelChart encodes with, so it
// should be asked before saving.
std::optional<WorkspaceChange> F3DropNotice(const Workspace& ws) {
  if (vowel::PointsLosingF3(ws.Vowels, ws.Vowels.coordinates) == 0) return std::nullopt;
  return Told("", msg::kBarkFileDropsF3, false);
}

WorkspaceChange SaveVowelChart(Workspace& ws, const std::string& path) {
  if (!WriteFileAtomically(path, vowel::EncodeChartFile(ws.Vowels, ws.Vowels.coordinates)).ok()) {
    return Error(msg::kCannotCreate);
  }
  return {};
}

namespace {

std::optional<vowel::ChartFileContents> ReadChart(const std::string& path, WorkspaceChange& refusal) {
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestDataFileBytes).bytes;
  if (!bytes) {
    refusal = Error(msg::kNoChartFile);
    return std::nullopt;
  }
  std::optional<vowel::ChartFileContents> file = vowel::DecodeChartFile(*bytes);
  if (!file) refusal = Error(msg::kBadChartFile);
  return file;
}

}  // namespace

LoadResult ShowVowelChart(Workspace& ws, const std::string& path) {
  LoadResult r;
  const std::optional<vowel::ChartFileContents> file = ReadChart(path, r.change);
  if (!file) return r;
  vowel::LoadChartFile(ws.Vowels, *file, true);
  ws.AnalysisMode = mode::VowelChart;
  r.loaded = true;
  return r;
}

LoadResult ShowVowelChartData(Workspace& ws, const std::string& path) {
  LoadResult r;
  const std::optional<vowel::ChartFileContents> file = ReadChart(path, r.change);
  if (!file) return r;
  // Written before the chart is loaded, so if the report fails the workspace keeps its present
  // points and mode.
  if (!vowel::WriteReport(kChartReportName, vowel::ChartReport(*file))) {
    r.change = Error(msg::kReportOpenError);
    return r;
  }
  vowel::LoadChartFile(ws.Vowels, *file, false);
  ws.AnalysisMode = mode::VowelChart;
  r.change.menu = VowelPointItems(ws);
  r.loaded = true;
  return r;
}

std::optional<WorkspaceChange> RefuseMeanVowels(const Workspace& ws) {
  if (ws.AnalysisMode == mode::VowelChart || ws.AnalysisMode == mode::VowelSegmentChart) return std::nullopt;
  return Told("", msg::kNotInChartMode, false);
}

void SetMeanVowelGroup(Workspace& ws, int group) {
  if (group >= 0 && group < vowel::kMeanVowelGroupCount) ws.Vowels.mean_vowel_group = group;
}

std::vector<vowel::MeanVowelMark> MeanVowelMarksOf(const Workspace& ws) {
  return vowel::MeanVowelMarks(static_cast<vowel::MeanVowelGroup>(ws.Vowels.mean_vowel_group),
                               ws.Vowels.coordinates, ws.Vowels.reference_f0, ws.AnalysisMode == mode::VowelChart);
}

// Passing this check also guarantees that there is a last point, which LastToken needs: it calls
// back() on the points without testing for an empty list.
std::optional<WorkspaceChange> RefuseStatsToken(const Workspace& ws) {
  if (!ws.Vowels.points.empty() && ws.AnalysisMode == mode::VowelChart) return std::nullopt;
  return Told(msg::kNeedsPointCaption, msg::kNeedsPoint, false);
}

vowel::VowelToken LastToken(const Workspace& ws) {
  const vowel::ChartPoint& p = ws.Vowels.points.back();
  return vowel::TokenOf(p.f1, p.f2);
}

WorkspaceChange StatsOutcomeShown(const vowel::StatsOutcome& outcome) {
  WorkspaceChange change;
  // The flag is the reverse of added, so a message that comes with a stored token is not shown as
  // an error.
  if (outcome.message) change.messages.push_back({"", outcome.message, !outcome.added});
  change.snapshot = true;
  return change;
}

std::optional<WorkspaceChange> RefuseStatsDisplay(const Workspace& ws) {
  if (ws.AnalysisMode == mode::VowelChart) return std::nullopt;
  return Told(msg::kStatsNeedsChartCaption, msg::kStatsNeedsChart, false);
}

StatsDisplay ReadStatsForDisplay(const std::string& path) {
  StatsDisplay d;
  const std::optional<std::string> bytes = ReadRegularFile(path, kLargestDataFileBytes).bytes;
  if (!bytes) {
    d.refusal = Error(msg::kNoStatsFile);
    return d;
  }
  const vowel::StatsDecode decoded = vowel::DecodeStatsFile(*bytes);
  if (decoded.error) {
    d.refusal = Error(decoded.error);
    return d;
  }
  d.groups = vowel::SummariseGroups(decoded.file);
  d.report = vowel::StatsReport(decoded.file);
  return d;
}

StatsPlot PlotStatsGroups(const StatsDisplay& display) {
  StatsPlot plot;
  plot.points = vowel::PlotGroups(display.groups);
  // The plot section is appended only when the groups could be plotted; with too few data the
  // basic report is still written.
  const std::string report =
      plot.points ? display.report + vowel::PlotReport(display.groups, *plot.points) : display.report;
  if (!vowel::WriteReport(kStatsReportName, report)) {
    plot.change = Error(msg::kReportOpenError);
    // Dropped so that a caller testing points does not draw a chart whose report could not be
    // written.
    plot.points.reset();
    return plot;
  }
  if (!plot.points) {
    plot.change = Told(msg::kTooFewDataCaption, msg::kTooFewData, false);
    return plot;
  }
  plot.report = true;
  return plot;
}

}  // namespace voxtrel
