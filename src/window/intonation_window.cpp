#include "window/intonation_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "intonation/intonation_buttons.h"
#include "intonation/intonation_files.h"
#include "intonation/intonation_messages.h"
#include "intonation/intonation_modes.h"
#include "intonation/intonation_prompts.h"
#include "intonation/intonation_report.h"
#include "intonation/segments.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/number_prompts.h"
#include "platform/report_viewer.h"
#include "platform/tool_windows.h"
#include "text/regular_file.h"
#include "ui_DIALOGM.h"
#include "views/intonation_drawing.h"
#include "workspace/command_codes.h"
#include "workspace/intonation_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// The QPointer becomes null when the window is destroyed, so TheIntonationWindow returns null
// after the user closes it.
QPointer<IntonationWindow>& Instance() {
  static QPointer<IntonationWindow> window;
  return window;
}

// Clicks count inside the pitch panel's rows only.
constexpr int kClickTopPx = 10, kClickBottomPx = 270;
// The blue cursor of the set-boundaries tool: where it follows the mouse and the rows it covers.
constexpr int kCursorAreaTop = 10, kCursorAreaBottom = 269;
// The line covers 217 - 62 + 1 = 156 rows, which is also the number of pixels saved in
// under_cursor_.
constexpr int kCursorFirstRow = 62, kCursorLastRow = 217;
constexpr QRgb kCursorBlue = 0xff0000ffu;

constexpr char kItnExtension[] = ".itn";
constexpr char kTnrExtension[] = ".tnr";

// The format must take exactly one int, and a result longer than 511 bytes is cut.
std::string Formatted(const char* format, int value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Caps instead of converting, so a huge entry such as 4000000000 becomes 2147483647 and stays too
// large rather than turning negative and passing as a small number.
int AsInt(unsigned v) { return v > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(v); }

}  // namespace

// Created on first use and kept until the program ends, so loaded records and the training range
// survive closing and reopening the window.
IntonationStore& TheIntonationStore() {
  static IntonationStore store;
  return store;
}

IntonationWindow::IntonationWindow(Dialogs& dialogs, const SentencePitch& pitch, const IntonationRecord& record,
                                   int32_t sample_rate)
    : QDialog(nullptr), dialogs_(dialogs), pitch_(pitch), record_(record), sample_rate_(sample_rate) {
  Ui::DIALOGM form;
  form.setupUi(this);
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  // Without tracking, Qt reports mouse moves only while a button is held, and the cursor line
  // would not follow the mouse.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The form has set the size by now; fixing it keeps the surface created below in step with the
  // window.
  setFixedSize(size());
  const std::pair<QPushButton*, int> buttons[] = {
      {form.c1048, intonation_button::kSetBoundaries}, {form.c1049, intonation_button::kDeleteBoundaries},
      {form.c1050, intonation_button::kDetermineRanges}, {form.c1051, intonation_button::kDrawRangePlot},
      {form.c1, intonation_button::kSave},             {form.c1052, intonation_button::kShowLoaded},
      {form.c1053, intonation_button::kLoad},           {form.c1054, intonation_button::kMakeTraining},
  };
  for (const auto& [button, id] : buttons) {
    // The id is captured by value because the click comes long after the loop variable is gone.
    connect(button, &QPushButton::clicked, this, [this, id = id] { PressButton(id); });
  }
  surface_ = QImage(size(), QImage::Format_RGB32);
  surface_.fill(Qt::white);
  snapshot_ = surface_.copy();
}

IntonationWindow::~IntonationWindow() = default;

// Takes the text first and the caption second, the reverse of Dialogs::Message.
void IntonationWindow::Tell(const std::string& text, const std::string& caption, bool error_icon) {
  dialogs_.Message(caption, text, error_icon ? MessageIcon::kError : MessageIcon::kNone, MessageButtons::kOk);
}

bool IntonationWindow::AskYesNo(const std::string& text, const std::string& caption) {
  return dialogs_.Message(caption, text, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

// Draws what the mode shows into the surface and keeps it as the snapshot.
void IntonationWindow::Redraw() {
  // The first drawing turns the initial state into the boundary tool, which is how a new window
  // gets its working mode.
  if (mode_ == intonation_mode::NotPainted) mode_ = intonation_mode::SetBoundaries;
  const IntonationStore& store = TheIntonationStore();
  Canvas canvas(&surface_);
  IntonationPicture picture;
  picture.width = width();
  picture.mode = mode_;
  picture.range_state = range_state_;
  picture.sample_rate = sample_rate_;
  picture.pitch = &pitch_;
  picture.record = &record_;
  picture.data_file_name = store.data_path;
  DrawIntonationWindow(canvas, picture);
  snapshot_ = surface_.copy();
  // The cursor is only forgotten, not removed: the pixels saved under it belong to the previous
  // picture, and putting them back would spoil the new one.
  cursor_x_ = -1;
  // The line that names the saved file is shown once; the window goes back to determining ranges.
  if (mode_ == intonation_mode::JustSaved) mode_ = intonation_mode::DetermineRanges;
  update();
}

// Only the first paint draws the picture, and later ones just copy the surface. The update()
// inside Redraw causes one more paint, which ends there because the mode is no longer NotPainted.
void IntonationWindow::PaintRequest() {
  if (mode_ == intonation_mode::NotPainted) {
    Redraw();
    return;
  }
}

void IntonationWindow::paintEvent(QPaintEvent*) {
  PaintRequest();
  QPainter painter(this);
  painter.drawImage(0, 0, surface_);
}

// Puts the saved column back, row 62 from entry 0 up to row 217 from entry 155. Does nothing when
// no cursor is drawn.
void IntonationWindow::RemoveCursor() {
  if (cursor_x_ < 0) return;
  for (int y = kCursorFirstRow; y <= kCursorLastRow; ++y) {
    surface_.setPixel(cursor_x_, y, under_cursor_[static_cast<size_t>(y - kCursorFirstRow)]);
  }
  cursor_x_ = -1;
}

void IntonationWindow::HandleMouseMove(int x, int y) {
  if (mode_ != intonation_mode::SetBoundaries || !pitch_.HasSentence()) return;
  // One pixel column stands for one frame, shifted by the panel's left edge. The test against the
  // surface width keeps the pixel access below within the image.
  const bool inside = x >= pitch_.start + kPanelLeftPx && x <= pitch_.end + kPanelLeftPx && y >= kCursorAreaTop &&
                      y <= kCursorAreaBottom && x < surface_.width();
  // Outside the sentence the line stays at its last place instead of disappearing.
  if (!inside) return;
  // The old line must go before the new pixels are saved. If the mouse moved only vertically, the
  // column would otherwise be saved as blue and could not be restored.
  RemoveCursor();
  under_cursor_.clear();
  for (int row = kCursorFirstRow; row <= kCursorLastRow; ++row) {
    under_cursor_.push_back(surface_.pixel(x, row));
    surface_.setPixel(x, row, kCursorBlue);
  }
  cursor_x_ = x;
  update();
}

void IntonationWindow::HandleClick(int x, int y) {
  // Both limits are exclusive, so rows 11 to 269 count.
  if (!(y > kClickTopPx && y < kClickBottomPx)) return;
  switch (mode_) {
    case intonation_mode::SetBoundaries: {
      // The record is changed inside the call; other outcomes than these two are passed over in
      // silence and leave the picture as it is.
      const BoundaryEdit edit = SetBoundaryByClick(pitch_, record_, x);
      if (edit == BoundaryEdit::kInserted) Redraw();
      if (edit == BoundaryEdit::kTooManySegments) Tell(intonation_text::kTooManySegments);
      break;
    }
    case intonation_mode::DeleteBoundaries:
      if (RemoveBoundaryByClick(pitch_, record_, x) == BoundaryEdit::kRemoved) Redraw();
      break;
    case intonation_mode::DetermineRanges:
      DetermineRangeAt(x);
      break;
    default:
      break;
  }
}

// The prompts of a range, in the order they are asked; the first answer that cannot be taken ends them
// with its message and nothing is set.
void IntonationWindow::DetermineRangeAt(int x) {
  // A click that hits no segment ends here without any message.
  const std::optional<int> segment = SegmentAtClick(pitch_, record_, x);
  if (!segment) return;
  const int g = *segment;
  const TrainingRange& training = TheIntonationStore().training;
  RangeAnswers answers;
  // Later answers keep their defaults, which are acceptable, so a refusal names an answer already given.
  auto refused = [&] {
    // Tries the whole calculation with the answers so far. A refusal without a text still stops
    // the questions, but shows nothing.
    const RangeOutcome o = DetermineSegmentRange(record_, g, answers, training);
    if (o.range) return false;
    if (!o.message.empty()) Tell(o.message, o.caption);
    return true;
  };
  // Computed once, as the record does not change until all the questions are answered.
  const double span = SegmentSpanSemitones(record_, g);
  // Returns false both when the prompt is cancelled and when the answer is refused, so callers
  // simply stop. The answer is stored before the trial because refused() reads it from answers.
  auto ask = [&](int selector, int& answer) {
    const std::optional<unsigned> v = AskRangeChoice(dialogs_, RangeChoiceLines(selector, span, training));
    if (!v) return false;
    answer = AsInt(*v);
    return !refused();
  };
  if (refused()) return;  // a segment without voice has no range
  if (!ask(kOrderChoice, answers.order)) return;
  // The side chosen first is always set by a margin; the other one comes either from its own
  // extreme and a margin or from the training width. High first, then low from the extreme,
  // therefore asks for order, high margin, low source and low margin.
  if (answers.order == kHighFirst) {
    if (!ask(kHighMarginChoice, answers.high_margin)) return;
    if (!ask(kLowSourceChoice, answers.low_source)) return;
    if (answers.low_source == kFromExtreme) {
      if (!ask(kLowMarginChoice, answers.low_margin)) return;
    } else if (!ask(kTrainingWidthChoice, answers.training_choice)) {
      return;
    }
  } else {
    // The mirror image of the branch above, with low and high exchanged.
    if (!ask(kLowMarginChoice, answers.low_margin)) return;
    if (!ask(kHighSourceChoice, answers.high_source)) return;
    if (answers.high_source == kFromExtreme) {
      if (!ask(kHighMarginChoice, answers.high_margin)) return;
    } else if (!ask(kTrainingWidthChoice, answers.training_choice)) {
      return;
    }
  }
  // The trials only tested the answers; this last run, with all of them given, supplies the range
  // that is stored.
  const RangeOutcome outcome = DetermineSegmentRange(record_, g, answers, training);
  if (!outcome.range) return;
  StoreSegmentRange(record_, g, *outcome.range);
  Tell(SegmentRangeMessage(g, *outcome.range));
  // The state has to be set before Redraw, which passes it on to the drawing.
  range_state_ = range_state::Determined;
  Redraw();
}

// Each case hands the current state to a function that returns a refusal text or the mode to
// enter. A refusal is shown and ends the press before the mode or the record changes. Loading is
// the one button without such a check.
void IntonationWindow::PressButton(int id) {
  const IntonationWindowState state{mode_, range_state_, record_count_, record_.segment_count};
  auto refused = [this](const ButtonOutcome& o) {
    if (o.refusal.empty()) return false;
    Tell(o.refusal);
    return true;
  };
  switch (id) {
    case intonation_button::kSetBoundaries:
    case intonation_button::kDeleteBoundaries: {
      const ButtonOutcome o = id == intonation_button::kSetBoundaries ? PressSetBoundaries(state) : PressDeleteBoundaries(state);
      if (refused(o)) return;
      mode_ = o.mode;
      Redraw();
      return;
    }
    case intonation_button::kDetermineRanges: {
      const ButtonOutcome o = PressDetermineRanges(state);
      if (refused(o)) return;
      // Ranges determined earlier are overwritten with empty ones; the clamp keeps the index
      // within the record's segments whatever count it holds.
      if (o.clear_ranges) {
        for (int g = 0; g < std::clamp<int>(record_.segment_count, 0, kMaxSegments); ++g) {
          StoreSegmentRange(record_, g, SegmentRange{});
        }
      }
      mode_ = o.mode;
      Redraw();
      return;
    }
    case intonation_button::kDrawRangePlot: {
      const ButtonOutcome o = PressDrawRangePlot(state);
      if (refused(o)) return;
      if (o.choose_record) {
        const IntonationStore& store = TheIntonationStore();
        // Repeats until the number is acceptable. Cancelling leaves the mode and the record as
        // they were.
        for (;;) {
          const std::optional<unsigned> entry = AskInteger(dialogs_, IntegerPromptLines(kRecordChoicePrompt));
          if (!entry) return;
          // This test must come before the access below, which uses the number directly as a slot
          // index. The averaged flag is passed along because the average's slot holds a usable
          // record only after averaging.
          if (RecordChoiceAcceptable(static_cast<long>(*entry), record_count_, store.averaged)) {
            record_ = store.records[*entry];
            break;
          }
          Tell(intonation_text::kBadRecordChoice);
        }
      }
      // The record may just have been replaced by a stored one, so the values derived from it are
      // refreshed before the plot is drawn.
      UpdateSegmentSyllables(record_);
      UpdateContourOffsets(record_);
      mode_ = o.mode;
      Redraw();
      return;
    }
    case intonation_button::kSave: {
      if (refused(PressSaveRecord(state))) return;
      SaveRecord();
      return;
    }
    case intonation_button::kShowLoaded: {
      if (refused(PressShowLoaded(state))) return;
      ShowLoaded();
      return;
    }
    case intonation_button::kLoad:
      LoadRecords();
      return;
    case intonation_button::kMakeTraining: {
      if (refused(PressMakeTraining(state))) return;
      MakeTraining();
      return;
    }
    default:
      return;
  }
}

// Appends the window's record to the chosen file, then takes over that file's records and count.
// When the append fails, the method returns before the slots, the count or the mode change.
void IntonationWindow::SaveRecord() {
  using namespace intonation_text;
  FileDialogRequest request{kSaveTitle, {{kItnFilter, "*.itn"}}, 0, false};
  const std::optional<std::string> chosen = dialogs_.SaveFile(request);
  if (!chosen) {
    Redraw();
    return;
  }
  IntonationStore& store = TheIntonationStore();
  const std::string path = WithDefaultExtension(*chosen, kItnExtension);
  store.data_path = path;
  const ItnSaveResult saved = AppendRecordToItn(path, record_);
  switch (saved.status) {
    case ItnSave::kFull: Tell(kFileFull); return;
    case ItnSave::kFormat: Tell(kFileFormat, "", true); return;
    case ItnSave::kCannotWrite: Tell(kCannotWrite, "", true); return;
    case ItnSave::kSaved: break;
  }
  // The file's records become the loaded ones, so that choosing one to draw never finds an empty slot.
  const ItnContents contents = ReadItnFile(path);
  if (contents.status == FileRead::kOk) {
    // Record r of the file goes to slot r + 1, so the numbers the user enters start at 1.
    for (size_t r = 0; r < contents.records.size() && r < static_cast<size_t>(kMaxItnRecords); ++r) {
      store.records[r + 1] = contents.records[r];
    }
  }
  // An average computed earlier belongs to the previous set of records and may no longer be
  // chosen.
  store.averaged = false;
  Tell(Formatted(kRecordsInFile, saved.count));
  record_count_ = static_cast<int16_t>(saved.count);
  // This mode lasts for a single Redraw, so it must be set immediately before the call.
  mode_ = intonation_mode::JustSaved;
  Redraw();
}

// Replaces the record being worked on with the last one of the file and goes straight to the range
// plot. A cancelled dialog or an unreadable file leaves the record, the slots and the mode
// unchanged.
void IntonationWindow::LoadRecords() {
  using namespace intonation_text;
  FileDialogRequest request{kOpenTitle, {{kItnFilter, "*.itn"}}, 0, true};
  const std::optional<std::string> chosen = dialogs_.OpenFile(request);
  if (!chosen) {
    Redraw();
    return;
  }
  IntonationStore& store = TheIntonationStore();
  store.data_path = *chosen;
  const ItnContents contents = ReadItnFile(*chosen);
  if (contents.status == FileRead::kMissing) {
    Tell(kFileMissing, "", true);
    return;
  }
  // A well-formed file without records is treated as a format error too, because the code below
  // takes the last record and needs at least one.
  if (contents.status == FileRead::kFormat || contents.records.empty()) {
    Tell(kFileFormat, "", true);
    return;
  }
  const size_t count = std::min(contents.records.size(), static_cast<size_t>(kMaxItnRecords));
  for (size_t r = 0; r < count; ++r) store.records[r + 1] = contents.records[r];
  store.averaged = false;  // slot 6 averaged another file's records
  // With three records, slots 1 to 3 are filled and the third becomes the current one.
  record_ = contents.records[count - 1];
  record_count_ = static_cast<int16_t>(count);
  range_state_ = range_state::Loaded;
  mode_ = intonation_mode::RangePlot;
  Redraw();
  Tell(Formatted(kLoadedRecords, static_cast<int>(count)));
}

void IntonationWindow::ShowLoaded() {
  using namespace intonation_text;
  IntonationStore& store = TheIntonationStore();
  // The clamp keeps the copied range within the record slots: a count of 3 copies slots 1, 2 and
  // 3.
  const int count = std::clamp<int>(record_count_, 0, kMaxItnRecords);
  const std::vector<IntonationRecord> records(store.records.begin() + 1, store.records.begin() + 1 + count);
  // Stays null when the records cannot be compared or the user declines, and the report is then
  // written without an average.
  const IntonationRecord* average = nullptr;
  // The comparison runs first, so the question is asked only when averaging is possible. The
  // result goes to the store as well, which makes it available to the record choice of the range
  // plot.
  if (RecordsComparable(records) && AskYesNo(kAskAverages, kAveragesCaption)) {
    store.records[kAverageSlot] = AverageRecords(records);
    store.averaged = true;
    average = &store.records[kAverageSlot];
  }
  const std::string report = ReportPathFor(store.data_path);
  if (!WriteReportFile(report, IntonationReportText(records, average))) {
    Tell(kCannotWrite, "", true);
    return;
  }
  // Reached only after the report has been written, so the viewer does not open an older report
  // after a failure.
  OpenTextReport(report, kIntonationHelpKeyword);
}

// Works on a draft that carries both the file's contents and the changed record. Its messages are
// shown whether or not it is accepted, and a refused draft, a cancelled dialog or a failed write
// leaves record_ untouched.
void IntonationWindow::MakeTraining() {
  using namespace intonation_text;
  if (!AskYesNo(kAskMakeTraining)) return;
  const TrainingDraft draft = MakeTrainingDraft(record_);
  for (const std::string& message : draft.messages) Tell(message);
  if (!draft.accepted) return;
  FileDialogRequest request{kSaveTitle, {{kTnrFilter, "*.tnr"}}, 0, false};
  const std::optional<std::string> chosen = dialogs_.SaveFile(request);
  if (!chosen) {
    Redraw();
    return;
  }
  if (!WriteTrainingFile(WithDefaultExtension(*chosen, kTnrExtension), draft.file)) {
    Tell(kCannotWrite, "", true);
    return;
  }
  // The segments take their extremes as their ranges only once the training file holds them.
  record_ = draft.record;
  Redraw();
}

void IntonationWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // A click sent to the window itself at a button's place (a script's click at window coordinates) is
  // that button's click, as it is on the screen.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // The visibility test keeps hidden buttons from taking clicks meant for the picture.
    if (button->isVisible() && button->geometry().contains(p)) {
      // Emits the same clicked signal as a real press, so the action still goes through
      // PressButton.
      button->click();
      return;
    }
  }
  HandleClick(p.x(), p.y());
}

void IntonationWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  HandleMouseMove(p.x(), p.y());
}

// F1 opens the help and reports a failure itself; keys other than F1 and Escape go on to QDialog.
void IntonationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (!OpenHelp(HelpDirectory(), kIntonationHelpKeyword)) {
      dialogs_.Message("", kHelpFailedText, MessageIcon::kError, MessageButtons::kOk, true);
    }
    return;
  }
  if (event->key() == Qt::Key_Escape) return;  // closed from its title bar, not by Escape
  QDialog::keyPressEvent(event);
}

// Returns null when a check refuses or the user declines or cancels a required question. The old
// window is closed only after all of that, so an abandoned attempt leaves it open.
IntonationWindow* OpenIntonationWindow(Dialogs& dialogs) {
  using namespace intonation_text;
  Workspace& ws = TheWorkspace();
  // No window exists yet, so notices go directly to the dialogs instead of through
  // IntonationWindow::Tell.
  auto tell = [&dialogs](const Notice& n) {
    dialogs.Message(n.caption, n.text, n.error_icon ? MessageIcon::kError : MessageIcon::kNone, MessageButtons::kOk);
  };
  if (const std::optional<Notice> refusal = CheckIntonationSelection(ws)) {
    tell(*refusal);
    return nullptr;
  }
  if (dialogs.Message("", kAskCorrected, MessageIcon::kQuestion, MessageButtons::kYesNo) != DialogAnswer::kYes) {
    return nullptr;
  }
  if (const std::optional<Notice> refusal = CheckIntonationScreen(ws)) {
    tell(*refusal);
    return nullptr;
  }
  IntonationSentence sentence = SentenceOfSelection(ws);
  if (sentence.refusal) {
    tell(*sentence.refusal);
    return nullptr;
  }
  std::optional<int> lead;
  // Asks again until the number of voiceless frames fits before the sentence's start; cancelling
  // the prompt gives up the whole command.
  while (!lead) {
    const std::optional<unsigned> entry = AskInteger(dialogs, IntegerPromptLines(kVoicelessLeadPrompt));
    if (!entry) return nullptr;
    lead = VoicelessLeadFrames(*entry, sentence.pitch.start);
    if (!lead) dialogs.Message("", kLeadTooLong, MessageIcon::kNone, MessageButtons::kOk);
  }
  ApplyVoicelessLead(*lead, sentence.pitch, sentence.record);
  // Must follow ApplyVoicelessLead, so that the contours are built from the sentence with its lead
  // included.
  BuildContours(sentence.pitch, sentence.record);

  IntonationStore& store = TheIntonationStore();
  // Yes reads a training file, but cancelling the dialog or choosing a bad file keeps the training
  // range of an earlier window and still opens this one. No clears the range.
  if (dialogs.Message("", kAskTraining, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes) {
    const std::optional<std::string> path = dialogs.OpenFile({kOpenTitle, {{kTnrFilter, "*.tnr"}}, 0, true});
    if (path) {
      const TrainingContents contents = ReadTrainingFile(*path);
      if (contents.status == FileRead::kMissing) {
        dialogs.Message("", kFileMissing, MessageIcon::kError, MessageButtons::kOk);
      } else if (contents.status == FileRead::kFormat) {
        dialogs.Message("", kFileFormat, MessageIcon::kError, MessageButtons::kOk);
      } else {
        // Stored globally because DetermineRangeAt reads the training range from the store, not
        // from the window.
        store.training = TrainingRangeOf(contents.file);
        dialogs.Message("", TrainingRangeMessage(store.training), MessageIcon::kNone, MessageButtons::kOk);
      }
    }
  } else {
    store.training = TrainingRange{};
  }

  // The new sentence is held in local variables, so destroying the old window does not affect it.
  CloseIntonationWindow();
  IntonationWindow* window = new IntonationWindow(dialogs, sentence.pitch, sentence.record, ws.SampleRate);
  Instance() = window;
  ShowToolWindow(window);
  return window;
}

IntonationWindow* TheIntonationWindow() { return Instance().data(); }

void CloseIntonationWindow() {
  // Deleting at once leaves Instance() null before a new window is stored there; without an open
  // window nothing happens.
  if (Instance()) delete Instance().data();
}

void RegisterIntonationHandlers(Dialogs& dialogs, std::map<CommandCode, std::function<void()>>& handlers) {
  // The handler keeps a reference to dialogs, which must therefore outlive the map entry.
  handlers[kIntonation] = [&dialogs] { OpenIntonationWindow(dialogs); };
}

}  // namespace voxtrel
