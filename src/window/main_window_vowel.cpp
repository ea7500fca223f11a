#include "window/main_window_vowel.h"

#include <QString>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/report_viewer.h"
#include "views/vowel_chart_drawing.h"
#include "views/vowel_segment_drawing.h"
#include "vowel/vowel_messages.h"
#include "window/form_runner.h"
#include "window/main_window.h"
#include "window/main_window_input.h"
#include "window/stats_dialogs.h"
#include "window/vowel_dialogs.h"
#include "workspace/command_codes.h"
#include "workspace/vowel_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

namespace msg = vowel::message;

constexpr char kVowelHelpKeyword[] = "元音图";
// The cursor line of the point chart's click: red, y 30 … 154 of the analysis display.
constexpr int kCursorTop = 30, kCursorBottom = 154;
constexpr Rgb kCursorRed{255, 0, 0};

// Any answer other than kYes counts as no. A no does not always end a command: in UndoPointCommand
// it leads on to the next question.
bool Yes(Dialogs& dialogs, const char* caption, const char* text) {
  return dialogs.Message(caption, text, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

// How a vowel file is chosen: an existing file to read (kOpen); a file to replace, after the dialog's own
// question (kSave); a file the command adds to or starts anew, asking its own question, in a save dialog
// (kAddTo) or an open dialog that also takes a new name (kOpenOrCreate).
enum class FileUse { kOpen, kSave, kAddTo, kOpenOrCreate };

// Returns the chosen path, or nothing if the user gave none. Only kSave turns on the dialog's
// overwrite question, and only kOpen demands an existing file; with the other two uses the calling
// command has to settle what happens to a file that is already there.
std::optional<std::string> AskFile(Dialogs& dialogs, const VowelFileDialog& d, FileUse use) {
  FileDialogRequest request;
  request.title = d.title;
  request.filters = {{d.filter, d.pattern}};
  request.must_exist = use == FileUse::kOpen;
  request.confirm_overwrite = use == FileUse::kSave;
  const bool save = use == FileUse::kSave || use == FileUse::kAddTo;
  std::optional<std::string> path = save ? dialogs.SaveFile(request) : dialogs.OpenFile(request);
  // An empty path counts as a cancelled dialog, so callers need to test only the optional.
  if (path && path->empty()) return std::nullopt;
  return path;
}

// A point with an F3 mark gets two markers of the same shape at the same height, one at x and one
// at x3.
void DrawMarker(Canvas& canvas, const vowel::ChartPoint& p) {
  canvas.SelectPen(PenStyle::kSolid, 1, kVowelPointRed);
  canvas.SelectBrush(kWhite);
  DrawVowelMarker(canvas, p.shape, p.x, p.y);
  if (p.HasF3Mark()) DrawVowelMarker(canvas, p.shape, p.x3, p.y);
}

// The analysis display of the view above the point chart (it clears the drawing area first).
void DrawVowelDisplay(Canvas& canvas) {
  const Workspace& ws = TheWorkspace();
  // SampleCount must be neither negative nor larger than the buffer: the span takes it unchecked,
  // and a negative count would turn into a huge size.
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  const vowel::ViewFrames frames =
      vowel::AnalyseViewFrames(signal, ws.ViewStart, ws.ViewLength, ws.SampleRate, ws.AmplitudePeak);
  AnalysisDisplayInput in;
  in.amplitude_curve = ws.AmplitudeCurve;
  in.view_start = ws.ViewStart;
  in.view_length = ws.ViewLength;
  in.sample_count = ws.SampleCount;
  in.sample_rate = ws.SampleRate;
  in.client_width = ws.ClientWidth;
  in.client_height = ws.ClientHeight;
  // The input holds only a pointer to the local frames, so they must stay alive until
  // DrawAnalysisDisplay has returned.
  in.frames = &frames;
  DrawAnalysisDisplay(canvas, in);
}

// The point chart below it in the chart's coordinates, with the Bark definition once the pitch is known.
void DrawVowelPoints(Canvas& canvas) {
  const Workspace& ws = TheWorkspace();
  PointChartPicture picture;
  picture.coordinates = ws.Vowels.coordinates;
  picture.points = ws.Vowels.points;
  picture.client_height = ws.ClientHeight;
  // A reference_f0 of 0 means the pitch has not been given. A Bark chart is then drawn without the
  // definition, and AskReferencePitchIfNeeded draws it again afterwards.
  picture.bark_definition = ws.Vowels.coordinates == vowel::Coordinates::kRelativeBark && ws.Vowels.reference_f0 > 0;
  picture.reference_f0 = ws.Vowels.reference_f0;
  DrawPointChart(canvas, picture);
}

// Holds nothing but references to the window and the dialogs, both of which must outlive the
// object.
class VowelCommands {
 public:
  VowelCommands(MainWindow& window, Dialogs& dialogs) : w_(window), dialogs_(dialogs) {}

  void AddPointCommand();       // kAddVowelPoint
  void Click(int x);            // mode 26, left button in the analysis display
  void UndoPointCommand();      // kUndoVowelPoint
  void ShapeCommand();          // kVowelMarkerShape
  void ClearCommand();          // kClearVowelChart
  void ManualPointCommand();    // kAddVowelPointByHand
  void Lines();                 // keys L and M in mode 26
  void SegmentChartCommand();   // kVowelSegmentChart
  void SaveFormantsCommand();   // kSaveFormantData
  void ShowFormantsCommand();   // kShowFormantData
  void SaveChartCommand();      // kSaveVowelChart
  void ShowChartCommand();      // kShowVowelChart
  void ShowChartDataCommand();  // kShowVowelChartData
  void MeanVowelsCommand();     // kLoadMeanVowels
  void AddStatisticsCommand();  // kAddVowelStatistics
  void ShowStatisticsCommand(); // kShowVowelStatistics

 private:
  // Each caller closes the canvas's scope before it calls Apply or SnapshotClient, so the drawing
  // is finished by the time the surface is used again.
  Canvas Surface() { return Canvas(&w_.mutable_surface()); }
  // The analysis display and the chart drawn again from the workspace, then the point items and a snapshot
  // (the paint of mode 26 only copies the snapshot back).
  void ShowChartAgain();
  void AskCoordinatesUnlessChosen();
  void AskReferencePitchIfNeeded();

  MainWindow& w_;
  Dialogs& dialogs_;
};

void VowelCommands::ShowChartAgain() {
  {
    Canvas canvas = Surface();
    // The display goes first because it clears the drawing area; points drawn before it would be
    // wiped out.
    DrawVowelDisplay(canvas);
    DrawVowelPoints(canvas);
  }
  w_.Apply(ChartRedrawn(TheWorkspace()));
}

// Asks only while no coordinates have been chosen, so adding to a chart already begun does not
// bring the question up again. A yes is passed on as true.
void VowelCommands::AskCoordinatesUnlessChosen() {
  Workspace& ws = TheWorkspace();
  if (ws.Vowels.coordinates_chosen) return;
  ChooseChartCoordinates(ws, Yes(dialogs_, "", msg::kAskCoordinates));
}

// A Bark chart needs the speaker's reference pitch once; the chart is drawn again with the definition lines.
void VowelCommands::AskReferencePitchIfNeeded() {
  Workspace& ws = TheWorkspace();
  if (!NeedsReferencePitch(ws)) return;
  ReferencePitchDialog dialog(&w_);
  // A cancelled form leaves the reference pitch as it was, but the chart is drawn again either
  // way.
  if (RunForm(dialogs_, dialog, "DIALOGP", {"c1000"})) SetReferencePitch(ws, dialog.value());
  ShowChartAgain();
}

void VowelCommands::AddPointCommand() {
  Workspace& ws = TheWorkspace();
  // The sample rate is checked before BeginPointChart, so a refused command leaves the chart and
  // the surface untouched.
  if (std::optional<WorkspaceChange> refusal = RefuseHighRate(ws)) {
    w_.Apply(*refusal);
    return;
  }
  w_.Apply(BeginPointChart(ws));
  {
    Canvas canvas = Surface();
    DrawVowelDisplay(canvas);
  }
  // Taken before the question appears, so that a repaint behind the message box shows the new
  // display and not the previous picture.
  w_.SnapshotClient();
  // The coordinates must be settled here, since DrawVowelPoints reads them to lay out the chart.
  AskCoordinatesUnlessChosen();
  {
    Canvas canvas = Surface();
    DrawVowelPoints(canvas);
  }
  w_.Apply(ChartRedrawn(ws));
  AskReferencePitchIfNeeded();
}

void VowelCommands::Click(int x) {
  Workspace& ws = TheWorkspace();
  // Both limits are exclusive of the display: in a client area 800 wide, x = 799 is accepted,
  // while 800 and LeftMargin itself are ignored.
  if (x <= LeftMargin || x >= ws.ClientWidth) return;
  VowelClickResult r = AddVowelPointAt(ws, x);
  {
    Canvas canvas = Surface();
    // The old line is painted over in white before the new one is drawn. In the other order, a
    // second click at the same x would erase the cursor it had just set.
    if (r.old_cursor_x > LeftMargin && r.old_cursor_x < ws.ClientWidth) {
      canvas.SelectPen(PenStyle::kSolid, 1, kWhite);
      canvas.MoveTo(r.old_cursor_x, kCursorTop);
      // The end is given as 155 so that the line covers rows 30 to 154.
      canvas.LineTo(r.old_cursor_x, kCursorBottom + 1);
    }
    canvas.SelectPen(PenStyle::kSolid, 1, kCursorRed);
    canvas.MoveTo(r.new_cursor_x, kCursorTop);
    canvas.LineTo(r.new_cursor_x, kCursorBottom + 1);
    // A click can move the cursor without yielding a point; then there is no marker to draw.
    if (r.added) DrawMarker(canvas, *r.added);
  }
  w_.Apply(r.change);
}

void VowelCommands::UndoPointCommand() {
  Workspace& ws = TheWorkspace();
  // The last point is taken off before any question, so a yes to the first one needs no further
  // work. False means there was none to take, and the command ends silently.
  if (!TakeOffLastPoint(ws)) return;
  if (!Yes(dialogs_, msg::kAskDeleteOrRemeasureCaption, msg::kAskDeleteOrRemeasure)) {
    // Up to three questions pick the correction. No then yes keeps kSplitF1; no, no, yes gives
    // kMergeF1F2; three times no gives kDeleteF1.
    vowel::Correction correction = vowel::Correction::kSplitF1;
    if (!Yes(dialogs_, msg::kAskSplitF1Caption, msg::kAskSplitF1)) {
      correction = Yes(dialogs_, msg::kAskMergeOrDeleteCaption, msg::kAskMergeOrDelete) ? vowel::Correction::kMergeF1F2
                                                                                         : vowel::Correction::kDeleteF1;
    }
    RemeasureLastPoint(ws, correction);
  }
  // Markers cannot be lifted off the surface one by one, so the whole chart is drawn again from
  // the remaining points.
  ShowChartAgain();
}

void VowelCommands::ShapeCommand() {
  Workspace& ws = TheWorkspace();
  ShapeDialog dialog(static_cast<int>(ws.Vowels.current_shape), &w_);
  // No redraw is needed, because each point carries its own shape and those already on the chart
  // keep theirs.
  if (RunForm(dialogs_, dialog, "DIALOG8")) SetMarkerShape(ws, dialog.shape());
}

void VowelCommands::ClearCommand() {
  ClearVowelPoints(TheWorkspace());
  ShowChartAgain();
}

void VowelCommands::ManualPointCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseManualPoint(ws)) {
    w_.Apply(*refusal);
    return;
  }
  ManualPointDialog dialog(&w_);
  if (!RunForm(dialogs_, dialog, "DIALOGQ", {"c1000", "c1008"})) return;
  // The texts go on as typed; AddVowelPointByHand decides whether they make a point. Its change is
  // applied below in either case, with the marker drawn first if there is one.
  ManualPointResult r = AddVowelPointByHand(ws, dialog.f1_text(), dialog.f2_text());
  if (r.added) {
    Canvas canvas = Surface();
    DrawMarker(canvas, *r.added);
  }
  w_.Apply(r.change);
}

void VowelCommands::Lines() {
  {
    Canvas canvas = Surface();
    DrawConnectionLines(canvas, TheWorkspace().Vowels.points);
  }
  // The lines are drawn straight onto the surface, so without this snapshot the next repaint in
  // mode 26 would lose them.
  w_.SnapshotClient();
}

void VowelCommands::SegmentChartCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseHighRate(ws)) {
    w_.Apply(*refusal);
    return;
  }
  // The answer has to be stored first: the window below is opened with connect_points read back
  // from the workspace.
  BeginSegmentChart(ws, Yes(dialogs_, "", msg::kAskConnect));
  std::vector<vowel::SeriesFrame> series = SegmentChartSeries(ws);
  OpenVowelSegmentWindow(std::move(series), ws.Vowels.connect_points);
  w_.SnapshotClient();
}

void VowelCommands::SaveFormantsCommand() {
  Workspace& ws = TheWorkspace();
  // Checked before the file dialog, so the user is not asked for a file when the selection is too
  // short to save.
  if (!FormantSelectionLongEnough(ws)) return;
  const std::optional<std::string> path = AskFile(dialogs_, kSaveFormantDialog, FileUse::kAddTo);
  if (!path) return;
  // The kAddTo dialog raises no overwrite question, so this one decides: yes starts the file anew,
  // anything else adds to it.
  const bool anew = Yes(dialogs_, msg::kAskStartAnewCaption, msg::kAskStartAnew);
  w_.Apply(SaveFormantData(ws, *path, anew));
}

void VowelCommands::ShowFormantsCommand() {
  Workspace& ws = TheWorkspace();
  const std::optional<std::string> path = AskFile(dialogs_, kOpenFormantDialog, FileUse::kOpen);
  if (!path) return;
  const ReportResult r = ShowFormantData(ws, *path);
  w_.Apply(r.change);
  // The change is applied whether or not reading succeeded; the viewer opens only if a report was
  // produced.
  if (r.report) OpenTextReport(kFormantReportName, kVowelHelpKeyword);
}

void VowelCommands::SaveChartCommand() {
  Workspace& ws = TheWorkspace();
  if (!ChartHasPoints(ws)) return;
  const std::optional<std::string> path = AskFile(dialogs_, kSaveChartDialog, FileUse::kSave);
  if (!path) return;
  // The notice only informs the user before the file is written; saving goes ahead regardless.
  if (std::optional<WorkspaceChange> notice = F3DropNotice(ws)) w_.Apply(*notice);
  w_.Apply(SaveVowelChart(ws, *path));
}

void VowelCommands::ShowChartCommand() {
  Workspace& ws = TheWorkspace();
  const std::optional<std::string> path = AskFile(dialogs_, kOpenChartDialog, FileUse::kOpen);
  if (!path) return;
  const LoadResult r = ShowVowelChart(ws, *path);
  // If loading fails, only the change is applied and the picture on the surface stays as it is.
  if (!r.loaded) {
    w_.Apply(r.change);
    return;
  }
  ShowChartAgain();
  // A loaded chart may be in Bark coordinates with no reference pitch known yet, so the same
  // question follows as after AddPointCommand.
  AskReferencePitchIfNeeded();
}

void VowelCommands::ShowChartDataCommand() {
  Workspace& ws = TheWorkspace();
  const std::optional<std::string> path = AskFile(dialogs_, kOpenChartDialog, FileUse::kOpen);
  if (!path) return;
  const LoadResult r = ShowVowelChartData(ws, *path);
  w_.Apply(r.change);
  if (r.loaded) OpenTextReport(kChartReportName, kVowelHelpKeyword);
}

void VowelCommands::MeanVowelsCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseMeanVowels(ws)) {
    w_.Apply(*refusal);
    return;
  }
  MeanVowelDialog dialog(ws.Vowels.mean_vowel_group, &w_);
  // A cancelled form keeps the group chosen earlier, and the marks of that group are still drawn.
  if (RunForm(dialogs_, dialog, "DIALOG11")) SetMeanVowelGroup(ws, dialog.group());
  {
    Canvas canvas = Surface();
    canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
    DrawMeanVowels(canvas, MeanVowelMarksOf(ws));
  }
  w_.SnapshotClient();
}

void VowelCommands::AddStatisticsCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseStatsToken(ws)) {
    w_.Apply(*refusal);
    return;
  }
  const vowel::VowelToken token = LastToken(ws);
  vowel::VowelStatsSession& session = ws.VowelStats;
  // While a group is open, a yes adds the token to it without asking for a file or a name.
  if (session.group_open) {
    if (Yes(dialogs_, msg::kAskSameGroupCaption, msg::kAskSameGroup)) {
      w_.Apply(StatsOutcomeShown(vowel::AddToOpenGroup(session, token)));
      return;
    }
    // Closed at once, even if a later dialog is cancelled, so the next use of the command starts
    // with the choice of a file.
    session.group_open = false;
  }
  const std::optional<std::string> path = AskFile(dialogs_, kStatsDialog, FileUse::kOpenOrCreate);
  if (!path) return;
  const vowel::StatsFileCheck check = vowel::CheckStatsFile(*path);
  if (check.error) {
    w_.Apply(Told("", check.error, true));
    return;
  }
  // A file that does not exist yet can hold no group, so the question is skipped and new_group is
  // true. For an existing file the answer decides whether the name starts a group or picks one
  // already there.
  const bool new_group = !check.exists || Yes(dialogs_, msg::kAskNewGroupCaption, msg::kAskNewGroup);
  // A closed name dialog ends the command: a group without a name could never be chosen again.
  GroupNameDialog dialog(&w_);
  if (!RunForm(dialogs_, dialog, "DIALOG9", {"c1000"})) return;
  const std::string name = dialog.Utf8Name();
  if (name.empty()) return;
  w_.Apply(StatsOutcomeShown(new_group ? vowel::AddToNewGroup(session, *path, name, token)
                                       : vowel::AddToNamedGroup(session, *path, name, token)));
}

void VowelCommands::ShowStatisticsCommand() {
  Workspace& ws = TheWorkspace();
  if (std::optional<WorkspaceChange> refusal = RefuseStatsDisplay(ws)) {
    w_.Apply(*refusal);
    return;
  }
  const std::optional<std::string> path = AskFile(dialogs_, kStatsDialog, FileUse::kOpen);
  if (!path) return;
  // The file is read and checked before the question about names, so an unusable file ends the
  // command with the surface unchanged.
  const StatsDisplay display = ReadStatsForDisplay(*path);
  if (display.refusal) {
    w_.Apply(*display.refusal);
    return;
  }
  const bool names = Yes(dialogs_, msg::kAskGroupNamesCaption, msg::kAskGroupNames);
  {
    Canvas canvas = Surface();
    canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
    DrawGroupPlotFrame(canvas);
  }
  // Keeps the empty frame, in case plotting yields no points; the snapshot at the end then takes
  // in whatever was added.
  w_.SnapshotClient();
  const StatsPlot plot = PlotStatsGroups(display);
  if (plot.points) {
    Canvas canvas = Surface();
    DrawGroupPlotPoints(canvas, display.groups, *plot.points, names);
  }
  w_.Apply(plot.change);
  if (plot.report) OpenTextReport(kStatsReportName, kVowelHelpKeyword);
  w_.SnapshotClient();
}

}  // namespace

void RegisterVowelHandlers(MainWindow& window, Dialogs& dialogs, MainWindowInput& input,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  // Every lambda holds a copy of this pointer, so the object lives as long as any handler or
  // handoff reaction does.
  auto commands = std::make_shared<VowelCommands>(window, dialogs);
  handlers[kAddVowelPoint] = [commands] { commands->AddPointCommand(); };
  handlers[kUndoVowelPoint] = [commands] { commands->UndoPointCommand(); };
  handlers[kVowelMarkerShape] = [commands] { commands->ShapeCommand(); };
  handlers[kClearVowelChart] = [commands] { commands->ClearCommand(); };
  handlers[kAddVowelPointByHand] = [commands] { commands->ManualPointCommand(); };
  handlers[kVowelSegmentChart] = [commands] { commands->SegmentChartCommand(); };
  handlers[kSaveFormantData] = [commands] { commands->SaveFormantsCommand(); };
  handlers[kShowFormantData] = [commands] { commands->ShowFormantsCommand(); };
  handlers[kSaveVowelChart] = [commands] { commands->SaveChartCommand(); };
  handlers[kShowVowelChart] = [commands] { commands->ShowChartCommand(); };
  handlers[kShowVowelChartData] = [commands] { commands->ShowChartDataCommand(); };
  handlers[kLoadMeanVowels] = [commands] { commands->MeanVowelsCommand(); };
  handlers[kAddVowelStatistics] = [commands] { commands->AddStatisticsCommand(); };
  handlers[kShowVowelStatistics] = [commands] { commands->ShowStatisticsCommand(); };
  // Only the horizontal position matters for a click, as it picks a moment in the display; the key
  // reaction below uses neither coordinate.
  input.SetHandoffReaction(Handoff::kVowelSegment, [commands](int x, int) { commands->Click(x); });
  input.SetHandoffReaction(Handoff::kVowelLabels, [commands](int, int) { commands->Lines(); });
}

}  // namespace voxtrel
