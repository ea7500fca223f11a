#include "window/main_window_stats.h"

#include <QImage>
#include <sstream>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/report_viewer.h"
#include "views/statistics_overlay.h"
#include "views/tone_charts.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "window/stats_dialogs.h"
#include "window/stats_window.h"
#include "workspace/command_codes.h"
#include "workspace/input_state.h"
#include "workspace/stats_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr char kStatsHelpKeyword[] = "基频统计";
constexpr char kDurationHelpKeyword[] = "音长统计";

constexpr char kModeTitle[] = "选择统计方式";
constexpr char kConfirmTitle[] = "确认选取标出各段的数据？";
constexpr char kGroupNumberTitle[] = "输入组号";
constexpr char kGroupNameTitle[] = "输入统计组名";

constexpr char kPitFilter[] = "基频统计数据文件(*.pit)";
constexpr char kPitPattern[] = "*.pit";
constexpr char kPitOpenTitle[] = "打开统计数据文件";
constexpr char kPdtFilter[] = "基频数据文件(*.pdt)";
constexpr char kPdtPattern[] = "*.pdt";
constexpr char kPdtSaveTitle[] = "保存基频数据文件";
constexpr char kPdtOpenTitle[] = "打开基频数据文件";
constexpr char kLgsFilter[] = "音长统计数据文件(*.lgs)";
constexpr char kLgsPattern[] = "*.lgs";
constexpr char kLgsOpenTitle[] = "打开音长统计数据文件";

constexpr char kCoordsCaption[] = "坐标";
constexpr char kCoordsQuestion[] = "使用五度坐标（Yes)?St(半音调)坐标（No)？";
constexpr char kHintCaption[] = "提示";
constexpr char kPatternQuestion[] = "将此数据加入声调格局？";
constexpr char kLongQuestion[] = "是长音（yes），短音（入声等--no）？";
constexpr char kSwapCaption[] = "改变坐标";
constexpr char kSwapQuestion[] = "五度坐标/半音调坐标对换（Yes/No)？";
constexpr char kOverwriteCaption[] = "覆盖否";
constexpr char kOverwriteQuestion[] = "覆盖原来的图（Yes）？继续画（No)？";
constexpr char kAnewCaption[] = "从头更新数据？";
constexpr char kAnewQuestion[] = "从头开始（Yes)?在已有数据中添加（No)？";
constexpr char kOtherGroupCaption[] = "别的统计组？";
constexpr char kOtherGroupQuestion[] = "加入现在的统计组（Yes)?加入到别的组（No)？";
constexpr char kNewGroupCaption[] = "新统计组？";
constexpr char kNewGroupQuestion[] = "新的统计组（Yes)?添加到已有的组中（No)？";
constexpr char kSignCaption[] = "音长符号？";
constexpr char kSignQuestion[] = "使用正音长（Yes)?负音长（No)？";
constexpr char kSegmentRefusedText[] = "所选段最高，最低频率相差太少，不能画五度格局图";
// A group average continues the previous picture only when it ends this far from the window's right edge.
constexpr int kGroupPlotRightMargin = 20;  // pixels

// The values are given by position and must follow the field order of OverlayLayout; two sizes
// swapped here could go unnoticed by the compiler.
OverlayLayout LayoutOf(const Workspace& ws) {
  return {ws.SampleRate, ws.ClientWidth, ws.ClientHeight, ws.MiddleHeight, ws.DetailTop};
}

// An answer other than kYes counts as No. For many questions here No is a choice of its own, not a
// refusal, so callers carry on with it.
bool Yes(Dialogs& dialogs, const char* caption, const char* question) {
  return dialogs.Message(caption, question, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

// An empty path becomes no path, so callers need a single test. Without must_exist an open dialog
// may name a file that does not exist yet, which is how runs and duration groups get new files. No
// overwrite confirmation is requested; SavePitch asks its own question about existing data.
std::optional<std::string> AskFile(Dialogs& dialogs, const char* title, const char* filter, const char* pattern,
                                   bool must_exist, bool save) {
  FileDialogRequest request;
  request.title = title;
  request.filters = {{filter, pattern}};
  request.must_exist = must_exist;
  std::optional<std::string> path = save ? dialogs.SaveFile(request) : dialogs.OpenFile(request);
  if (path && path->empty()) return std::nullopt;
  return path;
}

// The forms are shown, or in scripts operated by a line of text: DIALOG2 the controls to click
// ("1011 1018"), DIALOG6 the number, DIALOG9 the name; a cancelled prompt is the form's cancel.
std::optional<std::string> FormText(Dialogs& dialogs, const char* form, const char* title) {
  return dialogs.PromptText({form, title, "", ""});
}

std::optional<stats::ToneSettings> AskStatisticsMode(Dialogs& dialogs, QWidget* parent,
                                                     const stats::ToneSettings& current) {
  StatisticsModeDialog dialog(parent, current);
  // The dialog object is used in scripts too, since its Click turns the control numbers into
  // settings. "1011 1018 ok" clicks two controls and returns the choice; "1011 cancel" returns
  // nothing, whatever was clicked before.
  if (dialogs.OperatesFormsFromText()) {
    const std::optional<std::string> text = FormText(dialogs, "DIALOG2", kModeTitle);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    std::string word;
    while (in >> word) {
      if (word == "cancel") return std::nullopt;
      if (word != "ok") dialog.Click(std::atoi(word.c_str()));
    }
    return dialog.Chosen();
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

bool ConfirmItem(Dialogs& dialogs, QWidget* parent) {
  if (dialogs.OperatesFormsFromText()) {
    const std::optional<std::string> text = FormText(dialogs, "DIALOG5", kConfirmTitle);
    // Text other than exactly "cancel" confirms, an empty line included; only a cancelled prompt
    // gives no text at all.
    return text && *text != "cancel";
  }
  ConfirmItemDialog dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}

// Returns 0 when the prompt is cancelled, which GroupAverageCommand takes as the end of the
// command. The result of exec is not looked at: dialog.Number() alone says what came of the form.
int AskGroupNumber(Dialogs& dialogs, QWidget* parent) {
  GroupNumberDialog dialog(parent);
  if (dialogs.OperatesFormsFromText()) {
    const std::optional<std::string> text = FormText(dialogs, "DIALOG6", kGroupNumberTitle);
    if (!text) return 0;
    dialog.Type(*text);
    dialog.setResult(QDialog::Accepted);
  } else {
    dialog.exec();
  }
  return dialog.Number();
}

std::string AskGroupName(Dialogs& dialogs, QWidget* parent) {
  GroupNameDialog dialog(parent);
  if (dialogs.OperatesFormsFromText()) {
    const std::optional<std::string> text = FormText(dialogs, "DIALOG9", kGroupNameTitle);
    // A cancelled prompt gives an empty name. The duration commands pass the name on without
    // testing it, so the workspace functions receive the empty one too.
    if (!text) return {};
    dialog.Type(*text);
    dialog.setResult(QDialog::Accepted);
  } else {
    dialog.exec();
  }
  return dialog.GbkName();
}

class StatsCommands {
 public:
  StatsCommands(MainWindow& window, Dialogs& dialogs) : w_(window), dialogs_(dialogs) {}

  // 40031, and 40029 before it starts a new run.
  void EndRun() {
    Workspace& ws = TheWorkspace();
    w_.Apply(EndingRun(ws));
    // The run itself tells which questions are needed. The answers are gathered first and handed
    // over together, so EndToneRun does its work in one call with no dialog in between.
    const stats::EndRunNeeds needs = stats::EndRunQuestions(ws.Stats.run);
    stats::EndRunAnswers answers;
    if (needs.new_group_file) {
      w_.Apply(CreatingGroupFile(ws));
      answers.coords = Yes(dialogs_, kCoordsCaption, kCoordsQuestion) ? stats::kFiveDegreeCoords
                                                                      : stats::kSemitoneCoords;
    }
    if (needs.ask_pattern) {
      answers.tone_pattern = Yes(dialogs_, kHintCaption, kPatternQuestion);
      // The question asks whether the syllable is long, so the flag is the opposite of Yes. It is
      // asked only once the data is to join the tone pattern.
      if (answers.tone_pattern) answers.short_syllable = !Yes(dialogs_, kHintCaption, kLongQuestion);
    } else if (needs.pattern_table_full) {
      // With the pattern table full the user is told instead of asked, and the run is still ended
      // below.
      dialogs_.Message(kHintCaption, stats::kPatternsFullMessage, MessageIcon::kNone);
    }
    const EndedRun ended = EndToneRun(ws, answers);
    w_.Apply(ended.change);
    if (ended.built) StatsWindow::OpenGroupPitch(ended.built->means, ended.built->unit);
  }

  void Enter() {
    Workspace& ws = TheWorkspace();
    // The form opens with the settings of the current run, and the choice is held back until that
    // run has ended: EndRun must still find the settings its syllables were collected with.
    const std::optional<stats::ToneSettings> chosen = AskStatisticsMode(dialogs_, &w_, ws.Stats.run.settings);
    // This comes before the test of the choice, so a run with syllables is ended even when the
    // form was cancelled.
    if (ws.Stats.run.syllable_total > 0) EndRun();
    if (!chosen) return;
    ws.Stats.run.settings = *chosen;
    const std::optional<std::string> path = AskFile(dialogs_, kPitOpenTitle, kPitFilter, kPitPattern, false, false);
    // Without a file no run is started, but the settings chosen above remain in the workspace.
    if (!path) {
      w_.PaintClient();
      return;
    }
    // A new group needs no number and passes 0; only an existing group is asked for.
    const int group = ws.Stats.run.settings.new_group ? 0 : AskGroupNumber(dialogs_, &w_);
    w_.Apply(StartToneRun(ws, *path, group));
  }

  void Choose() {
    Workspace& ws = TheWorkspace();
    // The workspace is changed before the drawing, so that the prompt and the notes show its new
    // state; the window's part of the change is applied after the drawing.
    const WorkspaceChange change = ChooseItems(ws);
    {
      Canvas canvas(&w_.mutable_surface());
      DrawPickingPrompt(canvas, ws.Stats.run.settings.unit);
    }
    DrawRunNotes(w_.mutable_surface());
    w_.Apply(change);
  }

  // Only the horizontal position of the click picks the item. A place without an item ends the
  // command with nothing drawn.
  void Pick(int x) {
    Workspace& ws = TheWorkspace();
    const std::optional<stats::PickedItem> item = ItemAt(ws, x);
    if (!item) return;
    {
      Canvas canvas(&w_.mutable_surface());
      DrawPickedItem(canvas, *item, LayoutOf(ws));
    }
    // The item is marked and the repaint requested before the question, so the user sees what is
    // being confirmed. A No stores nothing.
    w_.client()->update();
    if (!ConfirmItem(dialogs_, &w_)) return;
    w_.Apply(StoreItem(ws, *item));
  }

  void Undo() {
    Workspace& ws = TheWorkspace();
    // The item is undone first, since DrawRunNotes reads the workspace and would otherwise draw
    // the notes as they were before.
    const WorkspaceChange change = UndoItem(ws);
    DrawRunNotes(w_.mutable_surface());
    w_.Apply(change);
  }

  void Report() {
    const ToneReportDone done = ToneReportCommand(TheWorkspace());
    w_.Apply(done.change);
    if (done.report) OpenTextReport(*done.report, kStatsHelpKeyword);
  }

  void Segment() {
    Workspace& ws = TheWorkspace();
    const std::vector<float> periods = SegmentPeriods(ws);
    // The range is tested here before a window is opened. The window can still refuse the plot
    // itself, which is reported separately below.
    if (!SegmentRangeOk(periods, ws.SampleRate)) {
      dialogs_.Message("", kSegmentNarrowMessage, MessageIcon::kNone);
      return;
    }
    StatsWindow* window = StatsWindow::OpenSegment(SegmentPlotOf(periods, ws.SampleRate, kStatsWindowWidth));
    if (window->segment_refused()) dialogs_.Message("", kSegmentRefusedText, MessageIcon::kNone);
    // Remembered so that the observer does not compute the same segment again straight away.
    segment_selection_ = {ws.SelStart, ws.SelEnd};
    w_.Apply(SegmentShown(ws));
  }

  // The segment display follows the selection: its values are computed anew when the selection changed.
  void SelectionMaybeChanged() {
    StatsWindow* window = StatsWindow::Instance();
    const Workspace& ws = TheWorkspace();
    if (!window || window->display() != StatsDisplay::kSegment) return;
    // An unchanged pair ends here, so a refused segment is not reported again until the selection
    // moves.
    if (segment_selection_ == std::pair{ws.SelStart, ws.SelEnd}) return;
    // Stored before the periods are computed: a selection without periods is then not tried again,
    // and a call arriving while the message box is open stops at the comparison above.
    segment_selection_ = {ws.SelStart, ws.SelEnd};
    const std::vector<float> periods = SegmentPeriods(ws);
    // With no periods the previous segment stays on display.
    if (periods.empty()) return;
    StatsWindow* opened = StatsWindow::OpenSegment(SegmentPlotOf(periods, ws.SampleRate, kStatsWindowWidth));
    if (opened->segment_refused()) dialogs_.Message("", kSegmentRefusedText, MessageIcon::kNone);
  }

  void Chart() {
    const ChartDone done = TonePatternChart(TheWorkspace());
    w_.Apply(done.change);
    if (done.chart) StatsWindow::OpenPatternChart(*done.chart);
  }

  // Works only while the pattern chart is on display. Either answer is handed to the workspace,
  // and Chart then builds the picture again from it.
  void SwitchCoordinates() {
    StatsWindow* window = StatsWindow::Instance();
    if (!window || window->display() != StatsDisplay::kPatternChart) {
      dialogs_.Message("", kNotPatternChartMessage, MessageIcon::kNone);
      return;
    }
    w_.Apply(SwitchChartCoordinates(TheWorkspace(), Yes(dialogs_, kSwapCaption, kSwapQuestion)));
    Chart();
  }

  void GroupAverageCommand() {
    Workspace& ws = TheWorkspace();
    const int number = AskGroupNumber(dialogs_, &w_);
    if (number == 0) return;
    const GroupAverageDone done = GroupAverage(ws, number);
    w_.Apply(done.change);
    if (!done.group) return;
    bool continue_previous = false;
    // The question is asked only when an earlier plot has moved plot_x past the chart's left edge
    // and the new group still fits. A group 100 wide at 300 ends at 400, so the window must be at
    // least 420 wide; otherwise the picture starts over unasked.
    if (done.plot_x > stats::kChartLeft &&
        done.plot_x + stats::GroupPlotWidth(*done.group) <= kStatsWindowWidth - kGroupPlotRightMargin) {
      // Yes means overwrite, so continuing is the opposite of the answer.
      continue_previous = !Yes(dialogs_, kOverwriteCaption, kOverwriteQuestion);
    }
    GroupAverageInput in;
    in.five_degree = done.five_degree;
    in.lo = done.lo;
    in.hi = done.hi;
    in.x0 = done.plot_x;
    StatsWindow* window = StatsWindow::OpenGroupAverage(*done.group, in, continue_previous);
    // The place where this plot ended goes back to the workspace, so that a later average can be
    // set beside it.
    GroupAverageDrawn(ws, window->plot_end());
  }

  void SavePitch() {
    Workspace& ws = TheWorkspace();
    std::string problem;
    const std::optional<stats::PitchRecord> record = PitchRecordOfView(ws, problem);
    if (!record) {
      // A missing record with no problem text ends the command quietly.
      if (!problem.empty()) dialogs_.Message("", problem, MessageIcon::kError);
      return;
    }
    const std::optional<std::string> path = AskFile(dialogs_, kPdtSaveTitle, kPdtFilter, kPdtPattern, false, true);
    if (!path) {
      w_.PaintClient();
      return;
    }
    // Yes starts the data from scratch, No adds to what is there. The question comes after the
    // file is chosen, for a new file too.
    const bool anew = Yes(dialogs_, kAnewCaption, kAnewQuestion);
    w_.Apply(SavePitchData(ws, *path, *record, anew));
  }

  void ShowPitch() {
    const std::optional<std::string> path = AskFile(dialogs_, kPdtOpenTitle, kPdtFilter, kPdtPattern, true, false);
    if (!path) {
      w_.PaintClient();
      return;
    }
    const ReportDone done = PitchDataReport(TheWorkspace(), *path);
    w_.Apply(done.change);
    if (done.report) OpenTextReport(*done.report, kStatsHelpKeyword);
  }

  void AddDuration() {
    Workspace& ws = TheWorkspace();
    // One variable serves two checks: MarkedDuration and CheckDurationFile each leave here the
    // change to apply when they refuse.
    WorkspaceChange refusal;
    const std::optional<uint16_t> d = MarkedDuration(ws, refusal);
    if (!d) {
      w_.Apply(refusal);
      return;
    }
    // With a group open, Yes adds the duration at once and needs no file. No leaves the group and
    // goes on to ask for a file.
    if (DurationGroupIsOpen(ws)) {
      if (Yes(dialogs_, kOtherGroupCaption, kOtherGroupQuestion)) {
        w_.Apply(AddToCurrentGroup(ws, *d));
        return;
      }
      // The group is left before the file dialog opens, so cancelling that dialog does not bring
      // it back.
      LeaveDurationGroup(ws);
    }
    const std::optional<std::string> path = AskFile(dialogs_, kLgsOpenTitle, kLgsFilter, kLgsPattern, false, false);
    // Painted before the path is tested, so the client area is renewed after a cancelled dialog as
    // well.
    w_.PaintClient();
    if (!path) return;
    const DurationFileCheck check = CheckDurationFile(*path, refusal);
    if (check == DurationFileCheck::kBad) {
      w_.Apply(refusal);
      return;
    }
    // A missing file skips the question, since it can hold no group to add to. The sign is asked
    // for new groups only; adding to a named group passes no sign.
    if (check == DurationFileCheck::kMissing || Yes(dialogs_, kNewGroupCaption, kNewGroupQuestion)) {
      const bool negative = !Yes(dialogs_, kSignCaption, kSignQuestion);
      const std::string name = AskGroupName(dialogs_, &w_);
      w_.Apply(AddToNewDurationGroup(ws, *path, name, negative, *d));
    } else {
      const std::string name = AskGroupName(dialogs_, &w_);
      w_.Apply(AddToNamedDurationGroup(ws, *path, name, *d));
    }
  }

  void ShowDurations() {
    const std::optional<std::string> path = AskFile(dialogs_, kLgsOpenTitle, kLgsFilter, kLgsPattern, true, false);
    w_.PaintClient();
    if (!path) return;
    const DurationsDone done = DurationsReport(TheWorkspace(), *path);
    // The chart opens over the report, so that the picture is not hidden behind the text.
    if (done.report) OpenTextReport(*done.report, kDurationHelpKeyword);
    if (done.chart) StatsWindow::OpenDurations(*done.chart);
    // The change is applied last, after the report and chart have opened, and also when neither
    // did.
    w_.Apply(done.change);
  }

 private:
  MainWindow& w_;
  Dialogs& dialogs_;
  // The selection the segment display was last computed for; -1, -1 until a first segment is
  // shown.
  std::pair<int32_t, int32_t> segment_selection_{-1, -1};
};

}  // namespace

// What is drawn depends on AnalysisMode, so a command that changes the mode must do so before
// calling this.
void DrawRunNotes(QImage& surface) {
  const Workspace& ws = TheWorkspace();
  Canvas canvas(&surface);
  DrawStatisticsNotes(canvas, ws.AnalysisMode, LayoutOf(ws));
}

void RegisterStatsHandlers(MainWindow& window, Dialogs& dialogs,
                           std::map<CommandCode, std::function<void()>>& handlers) {
  auto c = std::make_shared<StatsCommands>(window, dialogs);
  handlers[kSavePitchData] = [c] { c->SavePitch(); };
  handlers[kShowPitchData] = [c] { c->ShowPitch(); };
  handlers[kFiveDegreePlot] = [c] { c->Segment(); };
  handlers[kEnterPitchStatistics] = [c] { c->Enter(); };
  handlers[kChooseStatisticsItems] = [c] { c->Choose(); };
  handlers[kUndoStatisticsItem] = [c] { c->Undo(); };
  handlers[kEndStatistics] = [c] { c->EndRun(); };
  handlers[kShowStatistics] = [c] { c->Report(); };
  handlers[kTonePatternPlot] = [c] { c->Chart(); };
  handlers[kTonePatternAxes] = [c] { c->SwitchCoordinates(); };
  handlers[kGroupMeanPlot] = [c] { c->GroupAverageCommand(); };
  handlers[kAddDuration] = [c] { c->AddDuration(); };
  handlers[kShowDurations] = [c] { c->ShowDurations(); };
  window.SetHandoffReaction(Handoff::kStatisticsMaterial, [c](int x, int) { c->Pick(x); });
  window.AddSelectionObserver([c] { c->SelectionMaybeChanged(); });
}

}  // namespace voxtrel
