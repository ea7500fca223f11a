#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>

#include "audio/threshold_file.h"
#include "dsp/band_curves.h"
#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/help_viewer.h"
#include "platform/report_viewer.h"
#include "sound/numbered_name.h"
#include "sound/sound_file_messages.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_file_writer.h"
#include "sound/start_choice.h"
#include "text/ipa_codes.h"
#include "views/main_bands.h"
#include "window/client_widget.h"
#include "window/intonation_window.h"
#include "window/main_window_audio.h"
#include "window/main_window_edit.h"
#include "window/main_window_input.h"
#include "window/main_window_inserted_texts.h"
#include "window/main_window_labels.h"
#include "window/main_window_stats.h"
#include "window/main_window_vowel.h"
#include "window/main_window_correction.h"
#include "window/main_window_frame.h"
#include "window/main_window_praat.h"
#include "window/pitch_view_commands.h"
#include "window/start_second_prompt.h"
#include "workspace/built_commands.h"
#include "workspace/command_codes.h"
#include "workspace/display_commands.h"
#include "workspace/input_state.h"
#include "workspace/menu_rules.h"
#include "workspace/navigation.h"
#include "workspace/signal_commands.h"
#include "workspace/start_commands.h"
#include "workspace/sound_store.h"
#include "workspace/view_analysis.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel {

namespace {

constexpr char kWindowTitle[] = "Voxtrel(沃克斯特)";
constexpr char kStartPicture[] = "voxtrel1.bmp";
constexpr char kMenuTableFile[] = "menu/voxtrel.menu";
constexpr char kHelpFolder[] = "help";
constexpr char kHelpContentsKeyword[] = "目录";
constexpr char kHelpFailed[] = "不能调入帮助";
constexpr char kPictureFailed[] = "画图错误";
constexpr char kIpaIndexFile[] = "Ipacode.txt";
constexpr char kPalatogramIndexFile[] = "PalaIndx.txt";
constexpr char kPalatogramIntroFile[] = "Epg.wri";
constexpr char kReferenceTextsHelpKeyword[] = "参考资料";

// Start screen texts: "Voxtrel" in Arial, the Chinese name in 宋体 and the version, centred on the screen.
struct StartText {
  const char* text;
  const char* face;
  int height, width, weight;
  bool italic;
  Rgb color;
  int dx, y;  // x = ScreenWidth / 2 + dx
};
// Nothing measures the texts, so each dx is a fixed offset suited to its text and font; a changed
// text needs a new dx to stay centred. On a screen 1280 wide the three start at x = 640 - 200 =
// 440, 640 - 220 = 420 and 640 - 60 = 580.
constexpr StartText kStartTexts[] = {
    {"Voxtrel", "Arial", 60, 24, 700, true, {255, 0, 0}, -200, 140},
    {"沃克斯特(专业版)", "宋体", 40, 18, 700, false, {100, 0, 255}, -220, 210},
    {"2.0 版", "宋体", 26, 10, 700, false, {200, 0, 100}, -60, 260},
};

}  // namespace

MainWindow::MainWindow(const StartOptions& options, Dialogs* dialogs)
    : dialogs_(dialogs), input_(std::make_unique<MainWindowInput>(*this, *dialogs)),
      data_directory_(options.data_directory),
      recent_(options.config_directory.empty() ? std::string() : options.config_directory + "/" + kRecentFilesName) {
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setAcceptDrops(true);
  recent_.Load();
  client_ = new ClientWidget(this);
  setCentralWidget(client_);
  LoadCommandTable();
  RegisterHandlers();
  audio_ = std::make_unique<MainWindowAudio>(*this, *dialogs_);
  audio_->RegisterHandlers(handlers_);
  BuildMenuBar();
}

// The intonation window asks through this window's dialogs; it closes with it.
MainWindow::~MainWindow() { CloseIntonationWindow(); }

// A failure is only recorded in table_error_ here; Start shows it. table_ then stays empty, so the
// menu bar has no items and DispatchCommand finds no code to run.
void MainWindow::LoadCommandTable() {
  QFile file(QString::fromStdString(data_directory_ + "/" + kMenuTableFile));
  if (!file.open(QIODevice::ReadOnly)) {
    table_error_ = "cannot read " + data_directory_ + "/" + kMenuTableFile;
    return;
  }
  const QByteArray bytes = file.readAll();
  // The parser gets a view into bytes, not a copy, so bytes has to live until the parse is
  // finished.
  CommandTableResult result = ParseCommandTable(std::string_view(bytes.constData(), bytes.size()));
  if (!result.table) {
    table_error_ = std::string(kMenuTableFile) + " " + result.error;
    return;
  }
  table_ = std::move(*result.table);
}

void MainWindow::BuildMenuBar() {
  QMenuBar* bar = menuBar();
  for (const MenuEntry& menu_entry : table_.menus) {
    QMenu* menu = bar->addMenu(QString::fromStdString(menu_entry.text));
    std::map<std::string, QMenu*> submenus;
    for (const CommandEntry& item : menu_entry.items) {
      QMenu* in = menu;
      if (!item.submenu.empty()) {
        QMenu*& submenu = submenus[item.submenu];
        if (!submenu) {
          if (item.separator_before) menu->addSeparator();
          submenu = menu->addMenu(QString::fromStdString(item.submenu));
        }
        in = submenu;
        if (RecentFileSlot(item.code) >= 0) recent_menu_ = submenu;
      } else if (item.separator_before) {
        menu->addSeparator();
      }
      QAction* action = in->addAction(QString::fromStdString(item.text));
      action->setCheckable(item.checked);
      const CommandCode code = item.code;
      action->setData(static_cast<int>(code));
      connect(action, &QAction::triggered, this, [this, code] { DispatchCommand(code); });
      actions_[code] = action;
    }
  }
  menu_state_ = MenuState(table_);
  SyncMenu();
}

void MainWindow::RegisterHandlers() {
  handlers_[kOpenSound] = [this] { OpenSoundCommand(nullptr); };
  handlers_[kOpenNext] = [this] { OpenNextCommand(); };
  handlers_[kSaveSound] = [this] { SaveSoundCommand(false); };
  handlers_[kSaveSoundAs] = [this] { SaveSoundCommand(true); };
  handlers_[kOpenTwoChannelWav] = [this] { OpenSoundCommand(nullptr, true); };
  handlers_[kSaveTwoChannel] = [this] { SaveTwoChannelCommand(); };
  handlers_[kExit] = [this] { close(); };
  handlers_[kHelp] = [this] { HelpCommand(); };
  handlers_[kAbout] = [this] { AboutCommand(); };
  handlers_[kHintToggle] = [this] { Apply(ToggleHints(TheWorkspace())); };
  handlers_[kCurveKind] = [this] { Apply(CycleCurveKind(TheWorkspace())); };
  handlers_[kIpaIndex] = [this] { ShippedTextCommand(kIpaIndexFile); };
  handlers_[kPalatogramIndex] = [this] { ShippedTextCommand(kPalatogramIndexFile); };
  handlers_[kPalatogramIntroduction] = [this] { ShippedTextCommand(kPalatogramIntroFile); };
  for (size_t slot = 0; slot < kMaxRecentFiles; ++slot) {
    handlers_[kRecentFileItems[slot]] = [this, slot] { OpenRecentCommand(static_cast<int>(slot)); };
  }
  RegisterPraatHandlers(*this, *dialogs_, handlers_);
  input_->RegisterCommands(handlers_);
  input_->RegisterSpectralCommands(handlers_);
  RegisterPitchViewCommands(*this, *dialogs_, handlers_);
  RegisterEditHandlers(*this, *dialogs_, handlers_);
  RegisterStatsHandlers(*this, *dialogs_, handlers_);
  RegisterIntonationHandlers(*dialogs_, handlers_);
  RegisterVowelHandlers(*this, *dialogs_, *input_, handlers_);
  RegisterLabelHandlers(*this, *dialogs_, handlers_);
  RegisterInsertedTextHandlers(*this, *dialogs_, *input_, handlers_);
  RegisterFrameHandlers(*this, *dialogs_, *input_, handlers_);
  RegisterCorrectionHandlers(*this, *input_, handlers_);
}

void MainWindow::SetHandoffReaction(Handoff what, std::function<void(int, int)> reaction) {
  input_->SetHandoffReaction(what, std::move(reaction));
}

void MainWindow::AddSelectionObserver(std::function<void()> observer) {
  input_->AddSelectionObserver(std::move(observer));
}

bool MainWindow::IsCommandEnabled(CommandCode code) const {
  // A recent-file item is there while the list has a file for it.
  const int slot = RecentFileSlot(code);
  const bool on = slot >= 0 ? static_cast<size_t>(slot) < recent_.paths().size() : menu_state_.IsEnabled(code);
  return on && IsBuilt(code) && HasHandler(code);
}

std::vector<CommandCode> MainWindow::EnabledCommands() const {
  std::vector<CommandCode> codes;
  for (CommandCode code : menu_state_.EnabledCodes()) {
    if (IsCommandEnabled(code)) codes.push_back(code);
  }
  return codes;
}

// Reads the actions themselves, so it shows the state as of the last SyncMenu, while
// EnabledCommands works it out anew from menu_state_. The two can differ between a change of
// menu_state_ and the next SyncMenu.
std::vector<CommandCode> MainWindow::MenuBarEnabled() const {
  std::vector<CommandCode> codes;
  for (const auto& [code, action] : actions_) {
    if (action->isEnabled()) codes.push_back(code);
  }
  return codes;  // the map keeps them in ascending order
}

std::vector<CommandCode> MainWindow::CheckedCommands() const { return menu_state_.CheckedCodes(); }

void MainWindow::SyncMenu() {
  SyncRecentItems();
  for (auto& [code, action] : actions_) {
    action->setEnabled(IsCommandEnabled(code));
    // An item that a command marks (40033) takes its check mark as the items of the table do.
    if (!action->isCheckable() && menu_state_.IsChecked(code)) action->setCheckable(true);
    if (action->isCheckable()) action->setChecked(menu_state_.IsChecked(code));
  }
}

void MainWindow::Message(const std::string& caption, const std::string& text, bool error_icon) {
  dialogs_->Message(caption, text, error_icon ? MessageIcon::kError : MessageIcon::kNone);
}

// ---- Start ---------------------------------------------------------------------------------------------

void MainWindow::Start(int screen_width, int screen_height) {
  // Audio, workspace and input are all reset before CreateWorkspace fills the workspace for the
  // new screen, so a second Start carries nothing over from the first.
  audio_->Reset();
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  input_->Reset();
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  if (!table_error_.empty()) Message("", table_error_, true);
  const WorkspaceChange created = CreateWorkspace(ws, screen_width, screen_height, table_);

  // The size comes from the layout that CreateWorkspace has just computed, so this cannot move
  // above it. The backing store is a copy of the white surface, and the client widget is fixed to
  // the same size, so the three match pixel for pixel.
  surface_ = QImage(ws.ClientWidth + LeftMargin, ws.ClientHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  backing_store_ = surface_.copy();
  client_->setFixedSize(surface_.size());
  resize(ws.ScreenWidth, ws.ScreenHeight);
  // Done before Apply, since Apply starts a view analysis when the change asks for one.
  InitSpectralTables();
  Apply(created);
  PaintClient();
}

// ---- Painting ------------------------------------------------------------------------------------------

void MainWindow::PaintClient() {
  Workspace& ws = TheWorkspace();
  switch (ws.AnalysisMode) {
    case mode::StartScreen:
      PaintStartScreen();
      break;
    case mode::InsertText:
      // The surface keeps what it already shows; the update after the switch still blits it.
      if (ws.InsertedTexts.empty()) break;  // nothing until texts are inserted
      RestoreBackingStore();
      break;
    case mode::Waveform:
      PaintWaveformBands(kOverviewClear, DetailBand::kDecorated);
      break;
    default:
      // The comparison depends on the numeric order of the modes: one numbered at or above
      // PitchStatisticsEntered gets its bands redrawn, while a lower one without its own case is
      // restored from the backing store. Keep this in mind when giving a new mode its number.
      if (ws.AnalysisMode == mode::ToneStatistics || ws.AnalysisMode >= mode::PitchStatisticsEntered) {
        PaintWaveformBands(kOverviewClear, DetailBand::kPlain);
        // Drawn after the bands so that the notes lie on top of them.
        DrawRunNotes(surface_);
      } else {
        RestoreBackingStore();
      }
      break;
  }
  // Only schedules a paint event; Qt merges several requests into one blit once control returns to
  // the event loop.
  client_->update();
}

// The inserted texts are written in the drawing area's own font, over whatever the backing store holds.
void MainWindow::RestoreBackingStore() {
  Canvas canvas(&surface_);
  canvas.BitBlt(0, 0, backing_store_.width(), backing_store_.height(), backing_store_, 0, 0);
  // The texts follow the copy because it overwrites the whole drawing area. They are stored in IPA
  // codes and converted to UTF-8 just for drawing.
  for (const labels::InsertedText& t : TheWorkspace().InsertedTexts) canvas.TextOut(t.x, t.y, IpaTextToUtf8(t.text));
}

void MainWindow::DrawScrollBar(Canvas& canvas) { input_->DrawScrollBar(canvas); }

void MainWindow::DrawPicture(DibPicture& picture, int x, int y, int zoom) {
  const std::vector<uint8_t> rgb = picture.ToRgbTopDown();
  if (rgb.empty()) {
    Message("", kPictureFailed, true);
    return;
  }
  // QImage uses the bytes of rgb without copying them, so rgb must outlive the drawing. The line
  // length is passed explicitly because QImage otherwise expects lines padded to 4 bytes: a
  // picture 101 pixels wide has lines of 303 bytes, where 304 would be assumed and the picture
  // would slant.
  QImage image(rgb.data(), picture.width(), picture.height(), picture.width() * 3, QImage::Format_RGB888);
  Canvas canvas(&surface_);
  canvas.StretchImage(x, y, x + zoom * picture.width(), y + zoom * picture.height(), image);
  picture.Release();  // a picture is drawn once per load
}

void MainWindow::PaintStartScreen() {
  const Workspace& ws = TheWorkspace();
  surface_.fill(Qt::white);
  // A missing or unreadable start picture leaves only the texts.
  if (start_picture_.LoadBmp(data_directory_, kStartPicture)) {
    DrawPicture(start_picture_, ws.ScreenWidth / 2 - 50, 60, 1);
  }
  Canvas canvas(&surface_);
  // With a transparent background the texts do not blank out the parts of the picture they cross.
  canvas.SetBkMode(BkMode::kTransparent);
  for (const StartText& t : kStartTexts) {
    canvas.SelectFont(t.height, t.width, t.face, t.weight, t.italic);
    canvas.SetTextColor(t.color);
    canvas.TextOut(ws.ScreenWidth / 2 + t.dx, t.y, t.text);
  }
}

namespace {

// The bands read the workspace; the pitch panel shows the view's tracks as the last view analysis left them.
BandInputs InputsFrom(const Workspace& ws) {
  BandInputs in = BandInputsFromWorkspace(ws);
  // Set after BandInputsFromWorkspace so that these values replace whatever it put in the same
  // fields.
  in.pitch_dots = ws.PitchRawTrack;
  in.pitch_line = ws.PitchTrack;
  in.pitch_axis_semitones = ws.PitchAxisSemitones;
  return in;
}

}  // namespace

BandInputs MainWindow::CurrentBandInputs() const { return InputsFrom(TheWorkspace()); }

void MainWindow::PaintWaveformBands(int erase_mode, DetailBand detail, DetailScale scale) {
  Workspace& ws = TheWorkspace();
  Canvas canvas(&surface_);
  const BandInputs in = CurrentBandInputs();
  // The steps build on each other: DrawOverview yields the curves, the scroll thumb is updated
  // before the bar is drawn, and the view's amplitude is stored before the divisor is derived from
  // AmplitudePeak.
  curves_ = DrawOverview(canvas, in, erase_mode);
  UpdateScrollThumb(ws);
  input_->DrawScrollBar(canvas);
  StoreViewAmplitude(ws, curves_);
  // The divisor is kept when the overview is drawn over the old one or the caller asks for kKept.
  // It is renewed even with DetailBand::kPlain, which draws no detail band here, so a later detail
  // drawing uses the new scale.
  if (erase_mode != kOverviewDrawOver && scale == DetailScale::kFromPeak) ws.DetailDivisor = DetailDivisor(ws.AmplitudePeak);
  if (detail == DetailBand::kDecorated) {
    ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves_, ws.DetailDivisor, true));
  }
}

void MainWindow::SnapshotClient() {
  const Workspace& ws = TheWorkspace();
  // The copy has its own pixels, so later drawing on surface_ leaves it alone until the next
  // snapshot. Whatever is drawn after the last snapshot is lost when PaintClient restores the
  // backing store.
  backing_store_ = surface_.copy(0, 0, ws.ClientWidth + LeftMargin, ws.ClientHeight);
  client_->update();
}

// ---- View analysis -------------------------------------------------------------------------------------

void MainWindow::AnalyzeView() {
  input_->ViewAnalyzed();
  // The qualified name is needed because this method hides the free function. Apply calls
  // AnalyzeView when analyze_view is set, so the change returned here must not set it again, or
  // the two would call each other without end.
  Apply(voxtrel::AnalyzeView(TheWorkspace(), pitch_extractor_));
}

// The one place where what a command did becomes the menu, the title, the picture and the messages.
void MainWindow::Apply(const WorkspaceChange& change) {
  // A complete new menu state goes in first, then the single changes on top of it; in the other
  // order the replacement would wipe them out.
  if (change.menu_state) menu_state_ = *change.menu_state;
  menu_state_.Apply(change.menu);
  // The checks reuse MenuItemState, so its enabled field means "checked" here.
  for (const MenuItemState& check : change.checks) menu_state_.SetChecked(check.command, check.enabled);
  if (change.title) setWindowTitle(QString::fromStdString(*change.title));
  switch (change.redraw) {
    case Redraw::kNone:
      break;
    case Redraw::kModePaint:
      PaintClient();
      break;
    case Redraw::kBands:
      // kBands keeps the detail scale, while kBandsAfresh takes the default and derives it again
      // from the peak.
      PaintWaveformBands(kOverviewClear, DetailBand::kDecorated, DetailScale::kKept);
      break;
    case Redraw::kBandsAfresh:
      PaintWaveformBands(kOverviewClear, DetailBand::kDecorated);
      break;
    case Redraw::kTopBand:
      PaintWaveformBands(kOverviewDrawOver, DetailBand::kPlain, DetailScale::kKept);
      break;
    case Redraw::kOverview:
      PaintWaveformBands(kOverviewClear, DetailBand::kPlain);
      break;
    case Redraw::kOverviewWithoutPitch:
      PaintWaveformBands(kOverviewClearNoPitch, DetailBand::kPlain);
      break;
    case Redraw::kTexts:
      RedrawTexts();
      break;
  }
  // Texts go on top of the redrawn bands and before the snapshot, so the backing store holds them
  // too.
  if (!change.texts.empty()) input_->DrawTexts(change.texts);
  if (change.snapshot) SnapshotClient();
  // Shown after the drawing and the snapshot, so the new picture is complete before a dialog
  // opens; the view analysis waits until the messages are answered.
  for (const Notice& notice : change.messages) Message(notice.caption, notice.text, notice.error_icon);
  if (change.analyze_view) AnalyzeView();
  // Comes last because the analysis above may change the menu state as well.
  SyncMenu();
}

// ---- Commands ------------------------------------------------------------------------------------------

CommandOutcome MainWindow::Admit(CommandCode code) const {
  if (!table_.Find(code)) return CommandOutcome::kUnknown;
  const int16_t current_mode = TheWorkspace().AnalysisMode;
  // While recording only "stop recording" is taken; while the whole signal plays, a command only refreshes
  // the moving playback display.
  if (FilterCommand(current_mode, code) != CommandFilter::kCarryOut) return CommandOutcome::kIgnoredInMode;
  if (!IsCommandEnabled(code)) return CommandOutcome::kGrayed;
  return CommandOutcome::kRun;
}

CommandOutcome MainWindow::DispatchCommand(CommandCode code) {
  const CommandOutcome outcome = Admit(code);
  if (outcome != CommandOutcome::kRun) return outcome;
  handlers_.at(code)();
  SyncMenu();
  return CommandOutcome::kRun;
}

namespace {

std::string S(std::string_view v) { return std::string(v); }

}  // namespace

// The start of a mono file longer than the store: the message, then the start dialog showing the file's
// length in seconds. Closing the dialog without confirming keeps the current ViewStart as the start.
static int32_t ChooseStart(Dialogs* dialogs, const WavLayout& layout) {
  const Workspace& ws = TheWorkspace();
  dialogs->Message("", S(sound_text::kLongFile), MessageIcon::kError);
  const int64_t total = layout.FileSampleCount();
  const std::optional<std::string> answer = AskStartSecond(*dialogs, StartChoiceMaxSeconds(total, layout.sample_rate));
  // Without an answer the start falls back to the whole second that contains ViewStart: 40000
  // samples at 16000 per second give 2, not 2.5. The max keeps a rate of 0 from dividing by zero.
  const uint64_t seconds = answer ? ParseLeadingSeconds(*answer)
                                  : static_cast<uint64_t>(ws.ViewStart / std::max(1, layout.sample_rate));
  return ChooseStartSample(total, layout.sample_rate, seconds);
}

// Wraps the dialogs in a callback, so the workspace's open functions can ask for a start in the
// middle of opening a file without knowing about Dialogs.
static StartChooser StartChooserFor(Dialogs* dialogs) {
  return [dialogs](const WavLayout& layout) { return ChooseStart(dialogs, layout); };
}

// Commands 110 and the start file. A refused or cancelled open says why and changes nothing: the signal,
// the view, the marks and the mode stay as they were.
void MainWindow::OpenSoundCommand(const std::string* chosen_path, bool both_channels) {
  if (!SettleUnsavedWork()) return;
  std::string path;
  if (chosen_path) {
    path = *chosen_path;
  } else {
    FileDialogRequest request;
    request.title = S(sound_text::kOpenTitle);
    request.filters = {{S(sound_text::kOpenFilterWav), S(sound_text::kOpenPatternWav)},
                       {S(sound_text::kOpenFilterRaw), S(sound_text::kOpenPatternRaw)}};
    request.must_exist = true;
    std::optional<std::string> chosen = dialogs_->OpenFile(request);
    if (!chosen) {
      Apply(OpenCancelled());
      return;
    }
    path = *chosen;
  }
  const WorkspaceChange opened = both_channels ? OpenTwoChannelFile(TheWorkspace(), path, StartChooserFor(dialogs_))
                                               : OpenSoundFile(TheWorkspace(), path, StartChooserFor(dialogs_));
  Apply(opened);
  if (opened.title) NoteRecentFile(path);  // only a file that was read names the window
}

// 40113: the two-channel data saved as 120 saves them (a dialog, when one is needed, titled as "save as").
void MainWindow::SaveTwoChannelCommand() {
  const WorkspaceChange refusal = TwoChannelSaveRefusal(TheWorkspace());
  // A non-empty message list is the sign of a refusal; without messages the save goes ahead.
  if (!refusal.messages.empty()) {
    Apply(refusal);
    return;
  }
  SaveSoundCommand(false, true);
}

void MainWindow::OpenFileAtStart(const std::string& path) { OpenSoundCommand(&path); }

void MainWindow::OpenNextCommand() {
  if (!SettleUnsavedWork()) return;
  const std::string path = TheWorkspace().NextFileName;
  const WorkspaceChange opened = OpenNextFile(TheWorkspace(), StartChooserFor(dialogs_));
  Apply(opened);
  if (opened.title) NoteRecentFile(path);
}

bool MainWindow::SettleUnsavedWork() {
  Workspace& ws = TheWorkspace();
  if (!HasUnsavedWork(ws)) return true;
  switch (dialogs_->Message("", kUnsavedQuestion, MessageIcon::kQuestion, MessageButtons::kYesNoCancel)) {
    case DialogAnswer::kYes:
      // With no file name so far, ask is true and the dialog supplies one. The result of the save
      // is passed on, so a cancelled or failed save also stops the action that wanted to replace
      // the signal.
      return SaveSoundCommand(ws.LastFileName.empty());
    case DialogAnswer::kNo:
      return true;
    // Covers Cancel and any other answer, so only a clear Yes or No lets the action continue.
    default:
      return false;
  }
}

// Commands 120 (ask = false) and 130 (ask = true). Saving a signal that is only part of its file under
// that file's name would destroy the rest of the file, so such a save asks for a new name as "save as"
// does.
bool MainWindow::SaveSoundCommand(bool ask, bool save_as_title) {
  Workspace& ws = TheWorkspace();
  if (ws.SampleCount > SignalCapacity) return false;
  std::string name = ws.LastFileName;
  const SaveNameQuestion question = SaveAsks(ws, ask);
  if (question != SaveNameQuestion::kNone) {
    FileDialogRequest request;
    request.title = S(question == SaveNameQuestion::kSaveAs || save_as_title ? sound_text::kSaveAsTitle
                                                                              : sound_text::kSaveTitle);
    request.filters = {{S(sound_text::kSaveFilter), S(sound_text::kSavePattern)}};
    request.must_exist = false;
    std::optional<std::string> chosen = dialogs_->SaveFile(request);
    if (!chosen) {
      Apply(SaveCancelled());
      return false;
    }
    // A file of that name that is not the signal's own is written over only when the user says so.
    const std::string target = WithWavSuffix(*chosen);
    std::error_code error;
    if (target != ws.CurrentFileName && std::filesystem::exists(target, error) &&
        dialogs_->Message("", kOverwriteQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo) !=
            DialogAnswer::kYes) {
      return false;
    }
    name = *chosen;
  }
  const bool with_pitch =
      SaveOffersPitch(ws) && dialogs_->Message(S(sound_text::kSavePitchCaption), S(sound_text::kSavePitchQuestion),
                                               MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
  const WorkspaceChange saved = SaveSound(ws, name, question != SaveNameQuestion::kNone, with_pitch);
  Apply(saved);
  // Only a written file names the window; one saved under a new name goes on the recent list.
  if (saved.title && question != SaveNameQuestion::kNone) NoteRecentFile(WithWavSuffix(name));
  return saved.title.has_value();
}

// Both bands drawn over what they show, so that their texts follow HintsOn.
void MainWindow::RedrawTexts() {
  Workspace& ws = TheWorkspace();
  Canvas canvas(&surface_);
  const BandInputs in = InputsFrom(ws);
  // The stored amplitude, the divisor and the scroll bar are left alone, so the detail band is
  // redrawn at the scale it already had.
  curves_ = DrawOverview(canvas, in, kOverviewDrawOver);
  ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves_, ws.DetailDivisor, false));
}

void MainWindow::HelpCommand() {
  if (!OpenHelp(data_directory_ + "/" + kHelpFolder, kHelpContentsKeyword)) {
    dialogs_->Message("", kHelpFailed, MessageIcon::kError, MessageButtons::kOk, true);
  }
  SnapshotClient();
}

void MainWindow::AboutCommand() { dialogs_->About(); }

// The shipped texts (IPA index, palatogram database index and introduction) open in the report viewer;
// a missing text opens nothing.
void MainWindow::ShippedTextCommand(const char* name) {
  OpenTextReport(data_directory_ + "/" + name, kReferenceTextsHelpKeyword, dialogs_);
  SnapshotClient();
}

// ---- Input ---------------------------------------------------------------------------------------------

void MainWindow::OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers) {
  input_->OnMouse(action, x, y, modifiers);
}

void MainWindow::OnKeyDown(int key, const QString& text) {
  // Audio gets each key first; one it handles never reaches the input reactions.
  if (audio_->OnKey(key)) return;
  input_->OnKeyDown(key, text);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Unsaved work is asked about first; Cancel keeps the window open.
  if (!SettleUnsavedWork()) {
    event->ignore();
    return;
  }
  event->accept();
  // Set only after the close is accepted, so a cancelled close leaves it false. The exit command
  // arrives here too, because close() sends this event.
  quit_requested_ = true;
  QApplication::quit();
}

}  // namespace voxtrel
