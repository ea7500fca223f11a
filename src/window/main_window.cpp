#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <algorithm>
#include <charconv>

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
#include "views/main_bands.h"
#include "window/client_widget.h"
#include "window/main_window_audio.h"
#include "window/main_window_input.h"
#include "window/pitch_view_commands.h"
#include "workspace/built_commands.h"
#include "workspace/command_codes.h"
#include "workspace/menu_rules.h"
#include "workspace/sound_store.h"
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
constexpr char kSmallScreenCaption[] = "警告";
constexpr char kSmallScreen[] = "显示器分辨率不低于1024*720!";
constexpr int kMinScreenWidth = 1024;
constexpr int kMinScreenHeight = 720;
constexpr char kNoWaveform[] = "无有效波形数据！";
constexpr char kNoticeCaption[] = "提示";
constexpr char kHighRateNotice[] =
    "\t采样频率太高，分析元音的基频、共振峰、谱图等不方便。\r\n"
    "可以用“编辑”菜单中的“高采样频率转换为16K/11K”转换为低采样频率！";
constexpr int kHighRateNoticeAbove = 22000;
constexpr char kChannelOneNotice[] =
    "\t波形显示的是声道1的数据，\r\n要显示双声道数据请选菜单中的“选件/显示双声道数据”！";
constexpr int kChannelOneNoticeRuns = 2;
constexpr int kMinAnalyzedView = 2000;
constexpr int kMinAmplitudePeak = 10;
constexpr int kDetailPeakDivisor = 18;
constexpr char kIpaIndexFile[] = "Ipacode.txt";
constexpr char kPalatogramIndexFile[] = "PalaIndx.txt";
constexpr char kPalatogramIntroFile[] = "Epg.wri";

// Start screen texts: "Voxtrel" in Arial, the Chinese name in 宋体 and the version, centred on the screen.
struct StartText {
  const char* text;
  const char* face;
  int height, width, weight;
  bool italic;
  Rgb color;
  int dx, y;  // x = ScreenWidth / 2 + dx
};
constexpr StartText kStartTexts[] = {
    {"Voxtrel", "Arial", 60, 24, 700, true, {255, 0, 0}, -200, 140},
    {"沃克斯特(专业版)", "宋体", 40, 18, 700, false, {100, 0, 255}, -220, 210},
    {"2.0 版", "宋体", 26, 10, 700, false, {200, 0, 100}, -60, 260},
};

int32_t FirstViewColumn(const Workspace& ws) {
  return static_cast<int32_t>(int64_t{ws.ViewStart} * ws.TimeScale / ws.SampleRate);
}
int32_t EndViewColumn(const Workspace& ws) {
  return static_cast<int32_t>((int64_t{ws.ViewStart} + ws.ViewLength) * ws.TimeScale / ws.SampleRate);
}

}  // namespace

MainWindow::MainWindow(const StartOptions& options, Dialogs* dialogs)
    : dialogs_(dialogs), input_(std::make_unique<MainWindowInput>(*this)), data_directory_(options.data_directory) {
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  client_ = new ClientWidget(this);
  setCentralWidget(client_);
  LoadCommandTable();
  RegisterHandlers();
  audio_ = std::make_unique<MainWindowAudio>(*this);
  audio_->RegisterHandlers();
  BuildMenuBar();
}

MainWindow::~MainWindow() = default;

void MainWindow::LoadCommandTable() {
  QFile file(QString::fromStdString(data_directory_ + "/" + kMenuTableFile));
  if (!file.open(QIODevice::ReadOnly)) {
    table_error_ = "cannot read " + data_directory_ + "/" + kMenuTableFile;
    return;
  }
  const QByteArray bytes = file.readAll();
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
    for (const CommandEntry& item : menu_entry.items) {
      QAction* action = menu->addAction(QString::fromStdString(item.text));
      action->setCheckable(item.checked);
      const CommandCode code = item.code;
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
  handlers_[kExit] = [this] { close(); };
  handlers_[kHelp] = [this] { HelpCommand(); };
  handlers_[kAbout] = [this] { AboutCommand(); };
  handlers_[kHintToggle] = [this] { HintToggleCommand(); };
  handlers_[kCurveKind] = [this] { CurveKindCommand(); };
  handlers_[kIpaIndex] = [this] { ShippedTextCommand(kIpaIndexFile); };
  handlers_[kPalatogramIndex] = [this] { ShippedTextCommand(kPalatogramIndexFile); };
  handlers_[kPalatogramIntroduction] = [this] { ShippedTextCommand(kPalatogramIntroFile); };
  input_->RegisterCommands(handlers_);
  input_->RegisterSpectralCommands(handlers_);
  RegisterPitchViewCommands(*this, *dialogs_, handlers_);
}

bool MainWindow::IsCommandEnabled(CommandCode code) const {
  return menu_state_.IsEnabled(code) && IsBuilt(code) && HasHandler(code);
}

std::vector<CommandCode> MainWindow::EnabledCommands() const {
  std::vector<CommandCode> codes;
  for (CommandCode code : menu_state_.EnabledCodes()) {
    if (IsCommandEnabled(code)) codes.push_back(code);
  }
  return codes;
}

std::vector<CommandCode> MainWindow::CheckedCommands() const { return menu_state_.CheckedCodes(); }

void MainWindow::SyncMenu() {
  for (auto& [code, action] : actions_) {
    action->setEnabled(IsCommandEnabled(code));
    if (action->isCheckable()) action->setChecked(menu_state_.IsChecked(code));
  }
}

void MainWindow::Message(const std::string& caption, const std::string& text, bool error_icon) {
  dialogs_->Message(caption, text, error_icon ? MessageIcon::kError : MessageIcon::kNone);
}

// ---- Start ---------------------------------------------------------------------------------------------

void MainWindow::Start(int screen_width, int screen_height) {
  audio_->Reset();
  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  ws.ScreenWidth = static_cast<int16_t>(std::clamp(screen_width, 0, 32767));
  ws.ScreenHeight = static_cast<int16_t>(std::clamp(screen_height, 0, 32767));
  menu_state_ = MenuState(table_);
  loaded_part_of_file_ = false;
  analyze_runs_ = 0;
  detail_divisor_ = 1;
  input_->Reset();
  pitch_raw_track_.clear();
  pitch_track_.clear();
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  if (!table_error_.empty()) Message("", table_error_, true);

  CreateHandler();

  surface_ = QImage(ws.ClientWidth + LeftMargin, ws.ClientHeight, QImage::Format_RGB32);
  surface_.fill(Qt::white);
  backing_store_ = surface_.copy();
  client_->setFixedSize(surface_.size());
  resize(ws.ScreenWidth, ws.ScreenHeight);

  InitSpectralTables();
  ws.AnalysisMode = mode::StartScreen;
  PaintClient();
  SyncMenu();
}

// The window's create handler. On a screen below 1024 × 720 the user is warned; the rest still runs, so
// the layout values are derived and the start commands enabled on small screens too.
void MainWindow::CreateHandler() {
  Workspace& ws = TheWorkspace();
  ws.SampleRate = DefaultSampleRate;
  ws.LeftMark = MarkUnset;
  ws.RightMark = MarkUnset;
  if (ws.ScreenWidth < kMinScreenWidth || ws.ScreenHeight < kMinScreenHeight) {
    dialogs_->Message(kSmallScreenCaption, kSmallScreen, MessageIcon::kError);
  }
  const ScreenLayout layout = LayoutForScreen(ws.ScreenWidth, ws.ScreenHeight);
  ws.ClientWidth = layout.ClientWidth;
  ws.ClientHeight = layout.ClientHeight;
  ws.MiddleHeight = layout.MiddleHeight;
  ws.DetailTop = layout.DetailTop;
  ws.DetailBaseline = layout.DetailBaseline;
  menu_state_ = StartMenuState(table_);
  if (std::optional<RecordingLevels> levels = ReadThresholdFile(kThresholdFileName)) {
    ws.RecGain = levels->gain;
    ws.RecThreshold = levels->threshold;
  }
}

// ---- Painting ------------------------------------------------------------------------------------------

void MainWindow::PaintClient() {
  Workspace& ws = TheWorkspace();
  switch (ws.AnalysisMode) {
    case mode::StartScreen:
      PaintStartScreen();
      break;
    case mode::InsertText:
      break;  // nothing until texts are inserted
    case mode::Waveform:
      PaintWaveformBands(1, true);
      break;
    default:
      if (ws.AnalysisMode == mode::ToneStatistics || ws.AnalysisMode >= mode::PitchStatisticsEntered) {
        PaintWaveformBands(1, false);
      } else {
        Canvas canvas(&surface_);
        canvas.BitBlt(0, 0, backing_store_.width(), backing_store_.height(), backing_store_, 0, 0);
      }
      break;
  }
  client_->update();
}

void MainWindow::DrawPicture(DibPicture& picture, int x, int y, int zoom) {
  const std::vector<uint8_t> rgb = picture.ToRgbTopDown();
  if (rgb.empty()) {
    Message("", kPictureFailed, true);
    return;
  }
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
  canvas.SetBkMode(BkMode::kTransparent);
  for (const StartText& t : kStartTexts) {
    canvas.SelectFont(t.height, t.width, t.face, t.weight, t.italic);
    canvas.SetTextColor(t.color);
    canvas.TextOut(ws.ScreenWidth / 2 + t.dx, t.y, t.text);
  }
}

namespace {

// The bands read the workspace; the pitch tracks are the window's own copies of the view's columns.
BandInputs InputsFrom(const Workspace& ws, const std::vector<float>& dots, const std::vector<float>& line) {
  BandInputs in = BandInputsFromWorkspace(ws);
  in.pitch_dots = dots;
  in.pitch_line = line;
  return in;
}

}  // namespace

BandInputs MainWindow::CurrentBandInputs() const {
  BandInputs in = InputsFrom(TheWorkspace(), pitch_raw_track_, pitch_track_);
  in.pitch_axis_semitones = input_->pitch_axis_semitones();
  return in;
}

void MainWindow::PaintWaveformBands(int erase_mode, bool decorate_detail, bool keep_divisor) {
  Workspace& ws = TheWorkspace();
  Canvas canvas(&surface_);
  const BandInputs in = CurrentBandInputs();
  curves_ = DrawOverview(canvas, in, erase_mode);
  input_->DrawScrollBar(canvas);
  ws.AmplitudePeak = static_cast<int16_t>(curves_.amplitude_peak);
  std::fill(ws.AmplitudeCurve.begin(), ws.AmplitudeCurve.end(), 0);
  std::copy_n(curves_.amplitude.begin(), std::min(curves_.amplitude.size(), ws.AmplitudeCurve.size()),
              ws.AmplitudeCurve.begin());
  if (erase_mode != 0 && !keep_divisor) detail_divisor_ = std::max(1, ws.AmplitudePeak / kDetailPeakDivisor);
  if (decorate_detail) {
    ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves_, detail_divisor_, true));
  }
}

void MainWindow::SnapshotClient() {
  const Workspace& ws = TheWorkspace();
  backing_store_ = surface_.copy(0, 0, ws.ClientWidth + LeftMargin, ws.ClientHeight);
  client_->update();
}

// ---- View analysis -------------------------------------------------------------------------------------

void MainWindow::AnalyzeView() {
  Workspace& ws = TheWorkspace();
  last_analysis_rate_ = ws.SampleRate;
  const int32_t p0 = FirstViewColumn(ws);
  const int32_t p1 = std::max(p0, EndViewColumn(ws));
  const int32_t c0 = std::clamp(p0, 0, PitchCurveSize);
  const int32_t c1 = std::clamp(p1, c0, PitchCurveSize);
  const bool known = std::all_of(ws.PitchCurve.begin() + c0, ws.PitchCurve.begin() + c1,
                                 [](float v) { return v >= 0; });
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  if (!known) {
    const int n = ws.SampleRate / ws.TimeScale;
    int peak = 0;
    const int columns = n > 0 ? ws.ViewLength / n : 0;
    for (int k = 0; k < columns && k < AmplitudeCurveSize; ++k) {
      const int32_t a = MeanAbsAmplitude(signal, int64_t{ws.ViewStart} + int64_t{k} * n, n);
      ws.AmplitudeCurve[k] = static_cast<int16_t>(a);
      peak = std::max<int>(peak, a);
    }
    ws.AmplitudePeak = static_cast<int16_t>(peak);
  }
  // The pitch of the view: reused when every column is known, else the fast method over the view.
  ViewPitchRequest request;
  request.signal = signal;
  request.sample_rate = ws.SampleRate;
  request.view_start = ws.ViewStart;
  request.view_length = ws.ViewLength;
  request.time_scale = ws.TimeScale;
  request.client_width = ws.ClientWidth;
  ViewPitchResult pitch = AnalyzeViewPitch(request, ws.PitchCurve, ws.PitchCurveBackup, pitch_extractor_);
  pitch_track_ = std::move(pitch.pitch_track);
  pitch_raw_track_ = std::move(pitch.raw_track);

  ws.DetailStep = DetailStepFor(ws.SampleRate, ws.TimeScale);
  input_->ViewAnalyzed();
  if (ws.ViewLength < kMinAnalyzedView) return;

  ws.AnalysisMode = mode::Waveform;
  PaintWaveformBands(1, false);
  if (ws.AmplitudePeak < kMinAmplitudePeak) Message("", kNoWaveform, true);
  if (ws.SampleRate > kHighRateNoticeAbove) dialogs_->Message(kNoticeCaption, kHighRateNotice, MessageIcon::kNone);
  detail_divisor_ = std::max(1, ws.AmplitudePeak / kDetailPeakDivisor);
  ++analyze_runs_;
  if (ws.TwoChannelLoaded && analyze_runs_ <= kChannelOneNoticeRuns) {
    dialogs_->Message(kNoticeCaption, kChannelOneNotice, MessageIcon::kNone);
  }
  Canvas canvas(&surface_);
  const BandInputs in = InputsFrom(ws, pitch_raw_track_, pitch_track_);
  ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves_, detail_divisor_, true));
  SnapshotClient();
}

// ---- Commands ------------------------------------------------------------------------------------------

CommandOutcome MainWindow::DispatchCommand(CommandCode code) {
  if (!table_.Find(code)) return CommandOutcome::kUnknown;
  const int16_t current_mode = TheWorkspace().AnalysisMode;
  // While recording only "stop recording" is taken; while the whole signal plays, a command only refreshes
  // the moving playback display.
  if (FilterCommand(current_mode, code) != CommandFilter::kCarryOut) return CommandOutcome::kIgnoredInMode;
  if (!IsCommandEnabled(code)) return CommandOutcome::kGrayed;
  handlers_.at(code)();
  SyncMenu();
  return CommandOutcome::kRun;
}

void MainWindow::SetTitleForFile(const std::string& path) {
  setWindowTitle(QString::fromUtf8(sound_text::kWindowTitlePrefix.data(),
                                   static_cast<qsizetype>(sound_text::kWindowTitlePrefix.size())) +
                 QString::fromStdString(path));
}

namespace {

std::string S(std::string_view v) { return std::string(v); }

bool StartsWithRiff(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) && file.read(4) == "RIFF";
}

// The seconds typed into the start dialog: an unsigned number, 0 when it is not one.
uint64_t ParseSeconds(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return 0;
  uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + text.size(), value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

}  // namespace

// The start of a mono file longer than the store: the message, then the start dialog showing the file's
// length in seconds. Closing the dialog without confirming keeps the current ViewStart as the start.
static int32_t ChooseStart(Dialogs* dialogs, const WavLayout& layout) {
  const Workspace& ws = TheWorkspace();
  dialogs->Message("", S(sound_text::kLongFile), MessageIcon::kError);
  const int64_t total = layout.FileSampleCount();
  const int64_t max_seconds = StartChoiceMaxSeconds(total, layout.sample_rate);
  TextPromptRequest prompt{"DIALOG4", S(sound_text::kStartDialogTitle), S(sound_text::kStartDialogLabel),
                           std::to_string(max_seconds)};
  std::optional<std::string> answer = dialogs->PromptText(prompt);
  const uint64_t seconds = answer ? ParseSeconds(*answer)
                                  : static_cast<uint64_t>(ws.ViewStart / std::max(1, layout.sample_rate));
  return ChooseStartSample(total, layout.sample_rate, seconds);
}

void MainWindow::AfterSignalLoaded(bool after_file_open) {
  Workspace& ws = TheWorkspace();
  pitch_track_.clear();
  pitch_raw_track_.clear();
  ws.AnalysisMode = mode::Waveform;
  LoadedSignalFacts facts;
  facts.sample_rate = ws.SampleRate;
  facts.sample_count = ws.SampleCount;
  facts.signal_capacity = SignalCapacity;
  facts.clip_valid = ws.ClipValid != 0;
  facts.after_file_open = after_file_open;
  facts.two_channel_loaded = ws.TwoChannelLoaded != 0;
  ApplyLoadedSignalState(facts, menu_state_);
  ResetAfterOpen(ws);
  SetTitleForFile(ws.CurrentFileName);
  PaintClient();
  AnalyzeView();
}

// Commands 110 and the start file. A refused or cancelled open says why and changes nothing: the signal,
// the view, the marks and the mode stay as they were.
void MainWindow::OpenSoundCommand(const std::string* chosen_path) {
  Workspace& ws = TheWorkspace();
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
      Message(S(sound_text::kFileNameErrorCaption), S(sound_text::kOpenCancelled), true);
      return;
    }
    path = *chosen;
  }
  ws.LastFileName = path;
  Dialogs* dialogs = dialogs_;
  LoadedSound sound = ReadSoundFile(path, false, [dialogs](const WavLayout& l) { return ChooseStart(dialogs, l); });
  if (!IsLoaded(sound.result)) {
    Message(S(SoundFileCaption(sound.result)), S(SoundFileMessage(sound.result)),
            SoundFileMessageIsError(sound.result));
    return;
  }
  if (sound.result == SoundFileResult::kLoadedFirstChannel) {
    Message("", S(SoundFileMessage(sound.result)), true);
  }
  loaded_part_of_file_ = sound.result != SoundFileResult::kLoaded;
  ws.TwoChannelLoaded = 0;
  StoreLoadedSound(ws, std::move(sound), path);
  AfterSignalLoaded(true);
}

void MainWindow::OpenFileAtStart(const std::string& path) { OpenSoundCommand(&path); }

void MainWindow::OpenNextCommand() {
  Workspace& ws = TheWorkspace();
  const std::string path = ws.NextFileName;
  ws.LastFileName = path;
  Dialogs* dialogs = dialogs_;
  LoadedSound sound =
      ReadNextNumberedFile(path, ws.SampleRate, [dialogs](const WavLayout& l) { return ChooseStart(dialogs, l); });
  if (!IsLoaded(sound.result)) {
    Message(S(SoundFileCaption(sound.result)), S(SoundFileMessage(sound.result)),
            SoundFileMessageIsError(sound.result));
    return;
  }
  if (sound.result == SoundFileResult::kLoadedFirstChannel) {
    Message("", S(SoundFileMessage(sound.result)), true);
  }
  // A headerless file is read from byte 44 on and without its last samples, so it is part of its file too.
  loaded_part_of_file_ = sound.result != SoundFileResult::kLoaded || !StartsWithRiff(path);
  ws.TwoChannelLoaded = 0;
  StoreLoadedSound(ws, std::move(sound), path);
  AfterSignalLoaded(true);
}

// Commands 120 (ask = false) and 130 (ask = true). Saving a signal that is only part of its file under
// that file's name would destroy the rest of the file, so such a save asks for a new name as "save as"
// does.
void MainWindow::SaveSoundCommand(bool ask) {
  Workspace& ws = TheWorkspace();
  if (ws.SampleCount > SignalCapacity) return;
  const bool would_overwrite_source = loaded_part_of_file_ && WithWavSuffix(ws.LastFileName) == ws.CurrentFileName;
  std::string name = ws.LastFileName;
  if (ask || name.empty() || would_overwrite_source) {
    FileDialogRequest request;
    request.title = S(ask || would_overwrite_source ? sound_text::kSaveAsTitle : sound_text::kSaveTitle);
    request.filters = {{S(sound_text::kSaveFilter), S(sound_text::kSavePattern)}};
    request.must_exist = false;
    std::optional<std::string> chosen = dialogs_->SaveFile(request);
    if (!chosen) {
      Message(S(sound_text::kFileNameErrorCaption), S(sound_text::kSaveFailed), true);
      SnapshotClient();
      return;
    }
    name = *chosen;
    ws.LastFileName = name;
  }
  const std::string path = WithWavSuffix(name);
  bool with_pitch = false;
  if (!ws.TwoChannelLoaded && WholePitchComputed(ws.PitchCurve, ws.SampleCount, ws.SampleRate, ws.TimeScale)) {
    with_pitch = dialogs_->Message(S(sound_text::kSavePitchCaption), S(sound_text::kSavePitchQuestion),
                                   MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
  }
  const SoundFileResult result = SaveWorkspaceSound(ws, path, with_pitch);
  if (result != SoundFileResult::kSaved) {
    Message(S(SoundFileCaption(result)), S(SoundFileMessage(result)), SoundFileMessageIsError(result));
    SnapshotClient();
    return;
  }
  loaded_part_of_file_ = false;  // the signal is now the whole of the file just written
  SetTitleForFile(path);
  PaintClient();
  SnapshotClient();
}

void MainWindow::HintToggleCommand() {
  Workspace& ws = TheWorkspace();
  ws.HintsOn = ws.HintsOn ? 0 : 1;
  menu_state_.SetChecked(kHintToggle, ws.HintsOn != 0);
  if (ws.AnalysisMode == mode::Waveform) {
    Canvas canvas(&surface_);
    const BandInputs in = InputsFrom(ws, pitch_raw_track_, pitch_track_);
    curves_ = DrawOverview(canvas, in, 0);
    ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves_, detail_divisor_, false));
  }
  SnapshotClient();
}

void MainWindow::CurveKindCommand() {
  Workspace& ws = TheWorkspace();
  ws.CurveKind = static_cast<int16_t>((ws.CurveKind + 1) % 3);
  ws.AnalysisMode = mode::Waveform;
  PaintWaveformBands(1, true);
  SnapshotClient();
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
  OpenTextReport(data_directory_ + "/" + name, dialogs_);
  SnapshotClient();
}

// ---- Input ---------------------------------------------------------------------------------------------

void MainWindow::OnMouse(MouseAction action, int x, int y, Qt::KeyboardModifiers modifiers) {
  input_->OnMouse(action, x, y, modifiers);
}

void MainWindow::OnKeyDown(int key, const QString& text) {
  if (audio_->OnKey(key)) return;
  input_->OnKeyDown(key, text);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  quit_requested_ = true;
  QApplication::quit();
}

}  // namespace voxtrel
