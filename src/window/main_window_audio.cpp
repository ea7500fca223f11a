#include "window/main_window_audio.h"

#include <QDialog>
#include <algorithm>
#include <cstdio>

#include "audio/gain_test.h"
#include "audio/recording_level.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/wave_devices.h"
#include "views/live_pitch_drawing.h"
#include "window/client_widget.h"
#include "window/main_window.h"
#include "window/settings_dialog.h"
#include "workspace/command_codes.h"
#include "workspace/signal_commands.h"
#include "workspace/sound_commands.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// Texts.
constexpr char kAutoStopText[] = "发声后自动开始录音，无声约1秒或按 T 键停止录音";
constexpr char kManualStopText[] = "发声后自动开始录音,手动（可按 T 键）停止录音";
constexpr char kMicrophoneAdvice[] = "建议把话筒放在嘴的侧前方，离嘴约3－5厘米处";
constexpr char kRecordingEndedText[] = "录音结束";
constexpr char kStopPlayingText[] = "T 键停止放音";
constexpr char kSettingsTitle[] = "参数设置";
constexpr char kModelVoiceTitle[] = "参考语音";
constexpr char kTextFace[] = "宋体";
constexpr int kTextHeight = 16;

constexpr Rgb kDisplayGreen{0, 128, 0};
constexpr int kModelNoteY = 410;  // below the strip chart
// Ten milliseconds asks for up to 100 display ticks a second; each tick reads the player's
// position afresh, so a late or skipped tick costs smoothness but not position.
constexpr int kDisplayTimerMs = 10;

int16_t WorkspaceMode() { return TheWorkspace().AnalysisMode; }

void SelectTextFont(Canvas& canvas) { canvas.SelectFont(kTextHeight, 0, kTextFace); }

// The frame of the gain test's box, (90, ClientHeight / 2 − 90)–(400, ClientHeight / 2 − 58), with a text.
void DrawGainTestBox(QImage& surface, const std::string& text) {
  const Workspace& ws = TheWorkspace();
  Canvas canvas(&surface);
  // With a ClientHeight of 600 the box spans y 210 to 242 and the text starts at y 215, 5 below
  // the top edge and 10 in from the left.
  canvas.Rectangle(90, ws.ClientHeight / 2 - 90, 400, ws.ClientHeight / 2 - 58);
  SelectTextFont(canvas);
  canvas.TextOut(100, ws.ClientHeight / 2 - 85, text);
}

}  // namespace

MainWindowAudio::MainWindowAudio(MainWindow& window, Dialogs& dialogs)
    : w_(window), dialogs_(dialogs), wave_in_(CreateWaveIn()), wave_out_(CreateWaveOut()) {
  recorder_ = std::make_unique<WaveRecorder>(*wave_in_);
  player_ = std::make_unique<WavePlayer>(*wave_out_);
  recorder_->SetEndHandler([this](const RecordingEnd& end) { OnRecordingEnd(end); });
  recorder_->SetStoredHandler([this](std::span<const int16_t> block) { OnStoredBlock(block); });
  recorder_->SetBlockHandler([this] { OnRecordedBlock(); });
  player_->SetDoneHandler([this](const std::optional<DeviceMessage>& error) { OnPlayed(error); });
  // A tool window's block (the label editor's segment) cut this window's playback off: it ends as a stop.
  player_->SetInterruptedHandler([this] {
    StopDisplays();
    EndPlayback(true);
  });
  display_timer_.setInterval(kDisplayTimerMs);
  QObject::connect(&display_timer_, &QTimer::timeout, [this] { OnDisplayTimer(); });
}

MainWindowAudio::~MainWindowAudio() {
  display_timer_.stop();
  recorder_->SetEndHandler(nullptr);
  recorder_->SetStoredHandler(nullptr);
  recorder_->SetBlockHandler(nullptr);
  player_->SetDoneHandler(nullptr);
  player_->SetInterruptedHandler(nullptr);
  recorder_.reset();
  player_.reset();
}

void MainWindowAudio::RegisterHandlers(std::map<CommandCode, std::function<void()>>& h) {
  h[kStartAutoStop] = [this] { StartRecording(1, false); };
  h[kStartManualStop] = [this] { StartRecording(1, true); };
  // Two-channel recording has only the automatic stop; just the one-channel command above offers
  // the manual one.
  h[kStartTwoChannel] = [this] { StartRecording(2, false); };
  h[kStopRecording] = [this] { StopRecording(); };
  h[kGainTest] = [this] { StartGainTest(); };
  h[kPlayAll] = [this] { PlayAll(); };
  h[kPlayRange] = [this] { PlayRange(); };
  h[kPlayReverse] = [this] { PlayReverse(); };
  h[kStopPlaying] = [this] { StopPlaying(); };
  h[kSettings] = [this] { SettingsCommand(); };
}

void MainWindowAudio::Reset() {
  // The displays go first, so no tick can draw playback over the restarted window.
  display_timer_.stop();
  segment_display_.reset();
  whole_display_.reset();
  // The end handler is off during RequestStop, so an end reported from within that call does not
  // run OnRecordingEnd on the restarted window. It must be put back afterwards, or later
  // recordings would never finish their session.
  recorder_->SetEndHandler(nullptr);
  recorder_->RequestStop();
  recorder_->SetEndHandler([this](const RecordingEnd& end) { OnRecordingEnd(end); });
  player_->StopPlayer();
  remembered_rate_button_ = 0;
}

bool MainWindowAudio::OnKey(int key) {
  // A false result tells the caller that the key was not used here. T counts only in the recording
  // and play-all modes, so in other modes it stays free for other uses.
  if (key != Qt::Key_T) return false;
  if (WorkspaceMode() == mode::Recording) {
    StopRecording();
    return true;
  }
  if (WorkspaceMode() == mode::PlayAll) {
    StopPlaying();
    return true;
  }
  return false;
}

void MainWindowAudio::ShowDeviceMessage(const DeviceMessage& message) {
  dialogs_.Message(message.caption, message.text, MessageIcon::kError);
}

// ---- Recording -----------------------------------------------------------------------------------------

void MainWindowAudio::StartRecording(int channels, bool manual_stop) {
  // A take replaces the signal: unsaved work is asked about before the microphone opens.
  if (!w_.SettleUnsavedWork()) return;
  Workspace& ws = TheWorkspace();
  menu_before_session_ = w_.menu_state();
  {
    Canvas canvas(&w_.mutable_surface());
    canvas.FillRect(0, 0, canvas.width(), canvas.height(), kWhite);
    canvas.SelectNullBrush();
    canvas.Rectangle(19, 230, ws.ClientWidth + 1, ws.ClientHeight);
    SelectTextFont(canvas);
    canvas.TextOut(100, 232, manual_stop ? kManualStopText : kAutoStopText);
    canvas.TextOut(100, 252, kMicrophoneAdvice);
  }
  strip_chart_.emplace(RecordingRate(ws.SampleRate), ws.ClientWidth);
  chart_ready_ = false;
  chart_columns_.assign(static_cast<size_t>(std::max(ws.ClientWidth - kStripChartLeft, 0)), {});
  chart_sweep_ = 0;
  chart_samples_ = 0;
  ws.LivePitch.clear();
  live_pitch_.reset();
  model_.reset();
  if (ws.LiveTrace.live_pitch) {
    live_pitch_.emplace(RecordingRate(ws.SampleRate), ws.ClientWidth, ws.TimeScale);
    if (!ws.LiveTrace.model_voice.empty()) {
      model_ = LoadModelContour(ws.LiveTrace.model_voice, ws.ClientWidth, ws.TimeScale);
      if (!model_) {
        // The take goes on without the model; the display says why it is missing.
        Canvas canvas(&w_.mutable_surface());
        SelectTextFont(canvas);
        canvas.TextOut(100, kModelNoteY, std::string(kModelVoiceUnreadable) + ws.LiveTrace.model_voice);
      }
    }
  }

  RecorderSettings settings;
  settings.kind = RecorderKind::kRecording;
  settings.manual_stop = manual_stop;
  settings.sample_rate = ws.SampleRate;
  settings.channels = channels;
  settings.levels = {ws.RecGain, ws.RecThreshold};
  w_.Apply(RecordingStarted(ws));
  StartSession(settings);
}

void MainWindowAudio::StartGainTest() {
  Workspace& ws = TheWorkspace();
  menu_before_session_ = w_.menu_state();
  // A test that is stopped halfway passes these levels to GainTestStopped, so they have to be
  // copied before the test starts.
  levels_before_test_ = {ws.RecGain, ws.RecThreshold};
  DrawGainTestBox(w_.mutable_surface(), kGainTestingText);
  // Without a chart, OnStoredBlock returns at once and OnRecordedBlock writes no running length,
  // so the test draws nothing over the view but its box.
  strip_chart_.reset();
  w_.Apply(GainTestStarted(ws));

  RecorderSettings settings;
  settings.kind = RecorderKind::kGainTest;
  settings.sample_rate = ws.SampleRate;
  settings.levels = {ws.RecGain, ws.RecThreshold};
  StartSession(settings);
}

void MainWindowAudio::StartSession(const RecorderSettings& settings) {
  if (std::optional<DeviceMessage> error = recorder_->StartRecorder(settings)) {
    // Nothing will ever arrive from a device that did not open: say why and end the session now.
    ShowDeviceMessage(*error);
    recorder_->RequestStop();
  }
}

void MainWindowAudio::StopRecording() {
  // The stop command can come when nothing is being recorded; it is then ignored.
  if (recorder_->Active()) recorder_->RequestStop();
}

void MainWindowAudio::DrawStripChartFrame() {
  const Workspace& ws = TheWorkspace();
  Canvas canvas(&w_.mutable_surface());
  canvas.Rectangle(kStripChartLeft, kStripChartTop, ws.ClientWidth, kStripChartBottom);
  canvas.SelectPen(PenStyle::kSolid, 1, kDisplayGreen);
  // The zero line starts and ends one pixel inside the frame, so it does not paint over the
  // frame's side edges.
  canvas.MoveTo(kStripChartLeft + 1, kStripChartZeroY);
  canvas.LineTo(ws.ClientWidth - 1, kStripChartZeroY);
  chart_ready_ = true;
}

void MainWindowAudio::OnStoredBlock(std::span<const int16_t> channel1) {
  if (!strip_chart_) return;
  if (!chart_ready_) DrawStripChartFrame();
  const Workspace& ws = TheWorkspace();
  const int sweep_columns = std::max(ws.ClientWidth - kStripChartLeft, 1);
  const int column_samples = std::max(1, RecordingRate(ws.SampleRate) / 100);
  const std::vector<StripChartEvent> events = strip_chart_->Feed(channel1);
  chart_samples_ += static_cast<int64_t>(channel1.size());
  if (!live_pitch_) {
    // Without the trace the chart is drawn as it grows.
    for (const StripChartEvent& e : events) {
      if (e.kind == StripChartEvent::Kind::kClearFrame) {
        DrawStripChartFrame();
        continue;
      }
      Canvas canvas(&w_.mutable_surface());
      canvas.SelectPen(PenStyle::kSolid, 1, kDisplayGreen);
      canvas.MoveTo(e.x, e.y_from);
      canvas.LineTo(e.x, e.y_to + 1);
    }
    return;
  }
  for (const StripChartEvent& e : events) {
    if (e.kind == StripChartEvent::Kind::kClearFrame) {
      std::fill(chart_columns_.begin(), chart_columns_.end(), StripChartEvent{});
      continue;
    }
    const size_t i = static_cast<size_t>(e.x - kStripChartLeft);
    if (i < chart_columns_.size()) chart_columns_[i] = e;
  }
  // The sweep of the newest sample's column (the one the chart fills next when that column is incomplete).
  chart_sweep_ = chart_samples_ > 0 ? (chart_samples_ - 1) / column_samples / sweep_columns : 0;
  live_pitch_->Feed(channel1);
  const std::span<const float> values = live_pitch_->Values();
  TheWorkspace().LivePitch.assign(values.begin(), values.end());
  RedrawStripChart();
}

void MainWindowAudio::RedrawStripChart() {
  const Workspace& ws = TheWorkspace();
  DrawStripChartFrame();
  Canvas canvas(&w_.mutable_surface());
  DrawLivePitchAxis(canvas, ws.PitchAxisSemitones);
  LivePitchTrace trace;
  trace.client_width = ws.ClientWidth;
  trace.sample_rate = live_pitch_->SampleRate();
  trace.time_scale = ws.TimeScale;
  trace.sweep = chart_sweep_;
  trace.values = ws.LivePitch;
  canvas.SelectPen(PenStyle::kSolid, 1, kDisplayGreen);
  for (const StripChartEvent& e : chart_columns_) {
    if (e.x < kStripChartLeft) continue;  // not drawn yet in this sweep
    canvas.MoveTo(e.x, e.y_from);
    canvas.LineTo(e.x, e.y_to + 1);
  }
  const int32_t live_first = FirstVoicedColumn(ws.LivePitch);
  if (model_ && live_first >= 0) {
    // Both contours start together at their first voiced column; the model lies under the trace.
    trace.model = model_->periods;
    trace.model_rate = model_->sample_rate;
    trace.model_shift = int64_t{model_->first_voiced} - live_first;
  }
  DrawLivePitchTrace(canvas, trace);
}

void MainWindowAudio::OnRecordedBlock() {
  w_.Apply(RecordingBlock(TheWorkspace()));
  if (strip_chart_) {
    if (!chart_ready_) DrawStripChartFrame();
    Canvas canvas(&w_.mutable_surface());
    SelectTextFont(canvas);
    // The length is samples divided by rate: 24000 samples at 16000 per second give "L=1.50 Sec".
    // The lower bound of 1 on the rate prevents a division by zero.
    char text[48];
    std::snprintf(text, sizeof text, "L=%.2lf Sec",
                  static_cast<double>(recorder_->Recorded()) / std::max(1, recorder_->SampleRate()));
    canvas.TextOut(200, 275, text);
  }
  // No snapshot per block: nothing repaints from BackingStore while recording, and the end takes one.
  w_.client()->update();
}

void MainWindowAudio::OnRecordingEnd(const RecordingEnd& end) {
  Workspace& ws = TheWorkspace();
  ws.AnalysisMode = mode::RecordingEnded;
  // A gain test runs over the view of a loaded signal, which stays shown: its box says the test is over,
  // and "录音结束" would land on the detail band's hint line.
  const bool view_shown = end.kind == RecordingEnd::Kind::kGainTest && ws.SampleCount > 0 && ws.ViewLength > 0;
  if (!view_shown) {
    Canvas canvas(&w_.mutable_surface());
    SelectTextFont(canvas);
    canvas.TextOut(250, ws.ClientHeight - 20, kRecordingEndedText);
  }
  strip_chart_.reset();
  if (live_pitch_) {
    if (end.kind == RecordingEnd::Kind::kTake) {
      // The values become those of the loaded take: the pitch band shows this very track.
      live_pitch_->Finish(end.recorded);
      ws.LivePitch.assign(live_pitch_->Values().begin(), live_pitch_->Values().end());
    } else {
      ws.LivePitch.clear();  // nothing was kept that the values would belong to
    }
    live_pitch_.reset();
  }
  switch (end.kind) {
    case RecordingEnd::Kind::kTake:
      AcceptTake(end);
      break;
    case RecordingEnd::Kind::kGainTest:
      EndGainTest(end);
      break;
    case RecordingEnd::Kind::kGainTestStopped:
      w_.Apply(GainTestStopped(ws, menu_before_session_, levels_before_test_));
      break;
    case RecordingEnd::Kind::kDiscarded:
      w_.Apply(SessionDiscarded(ws, menu_before_session_));
      break;
  }
  // After the end sequence, so that the window already shows what was kept when the user reads why.
  if (end.device_lost) w_.Apply(Told(end.device_lost->caption, end.device_lost->text, true));
}

void MainWindowAudio::EndGainTest(const RecordingEnd& end) {
  // The change is worked out first but applied last, so whatever the window does for it happens
  // with the finished box already on the surface.
  const WorkspaceChange change = GainTestEnded(TheWorkspace(), end, menu_before_session_);
  DrawGainTestBox(w_.mutable_surface(), kGainTestFinishedText);
  if (end.gain_test.outcome == GainTestResult::Outcome::kOk) {
    // The summary is shorter than the text it replaces: the box is cleared first.
    DrawGainTestBox(w_.mutable_surface(), GainTestSummary(end.gain_test.levels));
  }
  w_.Apply(change);
}

void MainWindowAudio::AcceptTake(const RecordingEnd& end) {
  // The qualification is needed: inside the class the plain name AcceptTake would find this method
  // and hide the free function.
  w_.Apply(voxtrel::AcceptTake(TheWorkspace(), end, recorder_->Channel1(), recorder_->Channel2()));
}

// ---- Playback ------------------------------------------------------------------------------------------

// A device that did not open leaves nothing playing: the message, and the menu as after a stop.
bool MainWindowAudio::PlaybackFailed(const std::optional<DeviceMessage>& error) {
  // True tells the caller to return at once, since everything has been undone here. The start
  // change was applied before the device was tried, so EndPlayback must run on failure too.
  if (!error) return false;
  display_timer_.stop();
  segment_display_.reset();
  whole_display_.reset();
  dialogs_.Message(error->caption, error->text, MessageIcon::kError);
  EndPlayback(true);
  return true;
}

void MainWindowAudio::KeepPictureBeforePlayback() {
  // Callers run this before they apply PlaybackStarted, which may change the mode. The copy is a
  // deep one, so later drawing cannot alter it.
  picture_before_playback_ = w_.backing_store().copy();
  mode_before_playback_ = TheWorkspace().AnalysisMode;
}

// The end or stop of a playback: the menu and the mode as they were before it; a picture other than the
// waveform bands (which are drawn again) is put back as it was before the playback drew over it.
void MainWindowAudio::EndPlayback(bool played) {
  Workspace& ws = TheWorkspace();
  w_.Apply(PlaybackEnded(ws, played));
  // A command taken while a range played may have drawn something else since: that picture stays.
  if (played && ws.AnalysisMode != mode::Waveform && ws.AnalysisMode == mode_before_playback_ &&
      !picture_before_playback_.isNull()) {
    {
      Canvas canvas(&w_.mutable_surface());
      canvas.BitBlt(0, 0, picture_before_playback_.width(), picture_before_playback_.height(),
                    picture_before_playback_, 0, 0);
    }
    // The snapshot follows the closed canvas, so the stored picture is the restored one and a
    // later repaint shows no leftover of the moving display.
    w_.SnapshotClient();
  }
  // Dropping the picture frees its memory and keeps a second call, such as a stop command after
  // the end, from putting back an outdated one.
  picture_before_playback_ = QImage();
}

void MainWindowAudio::PlayAll() {
  Workspace& ws = TheWorkspace();
  KeepPictureBeforePlayback();
  w_.Apply(Redrawn(Redraw::kOverview));  // the top band as it stands, before the playback moves SelEnd
  w_.Apply(PlaybackStarted(ws, true));
  play_kind_ = PlayKind::kWholeSignal;
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  if (PlaybackFailed(player_->PlayBlock(signal, 0, ws.SampleCount, PlayDirection::kForward, ws.SampleRate))) return;
  {
    Canvas canvas(&w_.mutable_surface());
    // The band is cleared and the stop hint written only after the device has started, so a failed
    // start never shows the hint.
    canvas.Rectangle(19, ws.MiddleHeight + 205, ws.ClientWidth + 1, ws.MiddleHeight + 335);
    SelectTextFont(canvas);
    canvas.TextOut(300, ws.MiddleHeight + 213, kStopPlayingText);
  }
  // OnDisplayTimer looks at the segment display first; one left over from a range would keep the
  // whole-signal display from moving.
  segment_display_.reset();
  whole_display_.emplace(signal, ws.SampleRate, ws.ClientWidth, ws.AmplitudePeak);
  display_timer_.start();
  w_.SnapshotClient();
}

void MainWindowAudio::PlayRange() {
  Workspace& ws = TheWorkspace();
  if (!RangePlayable(ws.RangeStart, ws.RangeEnd)) return;  // an unset mark makes no range to play
  KeepPictureBeforePlayback();
  w_.Apply(PlaybackStarted(ws, false));
  play_kind_ = PlayKind::kPartial;
  // Both marks are held inside the signal: with 10000 samples, marks 9000 and 12000 play 9000 to
  // 10000, and a start of -5 becomes 0. Clamping the start first also keeps the second clamp's
  // lower bound from exceeding its upper one.
  const int32_t first = std::clamp(ws.RangeStart, int32_t{0}, ws.SampleCount);
  const int32_t end = std::clamp(ws.RangeEnd, first, ws.SampleCount);
  played_.assign(ws.SignalBuffer.begin() + first, ws.SignalBuffer.begin() + end);
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  if (PlaybackFailed(player_->PlaySegment(signal, first, end, ws.AuxBuffer, ws.SampleRate))) return;
  whole_display_.reset();
  segment_display_.emplace(played_, ws.SampleRate, ws.ClientWidth / 2, ws.AmplitudePeak, ws.DetailBaseline);
  const DisplayRect frame = segment_display_->Frame();
  {
    Canvas canvas(&w_.mutable_surface());
    canvas.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
  }
  display_timer_.start();
  w_.SnapshotClient();
}

void MainWindowAudio::PlayReverse() {
  Workspace& ws = TheWorkspace();
  if (!RangePlayable(ws.RangeStart, ws.RangeEnd)) return;
  KeepPictureBeforePlayback();
  w_.Apply(PlaybackStarted(ws, false));
  play_kind_ = PlayKind::kReverse;
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(ws.SampleCount));
  if (PlaybackFailed(player_->PlayBlock(signal, ws.RangeStart, ws.RangeEnd, PlayDirection::kReverse, ws.SampleRate))) {
    return;
  }
  // Reverse playback sets up no moving display and starts no timer; OnPlayed or StopPlaying ends
  // it.
  w_.SnapshotClient();
}

void MainWindowAudio::DrawWindow(const std::vector<int16_t>& samples, const PlaybackWindow& window,
                                 const DisplayRect& frame, int baseline, int divisor) {
  const int left = frame.left;
  Canvas canvas(&w_.mutable_surface());
  canvas.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
  canvas.SetClip(frame.left, frame.top, frame.right, frame.bottom);
  canvas.SelectPen(PenStyle::kSolid, 1, kDisplayGreen);
  std::vector<Point> points;
  points.reserve(static_cast<size_t>(std::max(0, window.count)));
  // Each sample takes one pixel column, and positive values go up: with left 20, baseline 400 and
  // divisor 100, the sample 2500 at k = 3 lands on (23, 375). The divisor must not be zero.
  for (int32_t k = 0; k < window.count; ++k) {
    const size_t i = static_cast<size_t>(window.first + k);
    // A window reaching past the samples is cut short here. A negative index becomes a huge size_t
    // and ends the loop as well.
    if (i >= samples.size()) break;
    points.push_back({left + k, baseline - samples[i] / divisor});
  }
  // A single point makes no line, so it is set as a pixel.
  if (points.size() == 1) canvas.SetPixel(points[0].x, points[0].y, kDisplayGreen);
  if (points.size() > 1) canvas.Polyline(points);
  canvas.ClearClip();
  w_.client()->update();
}

void MainWindowAudio::OnDisplayTimer() {
  const Workspace& ws = TheWorkspace();
  // Both displays are fed half the player's position, so 32000 reaches them as 16000.
  const int64_t p = player_->PlayPosition() / 2;
  if (segment_display_) {
    // A finished display only stops the timer; its last window stays on screen until OnPlayed
    // cleans up.
    if (segment_display_->Finished()) {
      display_timer_.stop();
      return;
    }
    if (std::optional<PlaybackWindow> window = segment_display_->Tick(p)) {
      DrawWindow(played_, *window, segment_display_->Frame(), ws.DetailBaseline, segment_display_->Divisor());
    }
    return;
  }
  if (whole_display_ && ws.AnalysisMode == mode::PlayAll) {
    if (std::optional<PlaybackWindow> window = whole_display_->Tick(p)) {
      // Only the visible samples are copied, so the window is passed on rebased to 0: first 48000
      // with count 400 becomes {0, 400} over a vector of 400 samples.
      const std::vector<int16_t> shown(ws.SignalBuffer.begin() + window->first,
                                       ws.SignalBuffer.begin() + window->first + window->count);
      const DisplayRect half{LeftMargin, ws.DetailTop + 20, ws.ClientWidth / 2, ws.ClientHeight};
      DrawWindow(shown, {0, window->count}, half, ws.DetailBaseline, whole_display_->Scale());
      // The view refreshes all the time here, not only when a command is chosen: the stop hint, which lies
      // in its half of the band, is written again so that it stays readable.
      Canvas canvas(&w_.mutable_surface());
      SelectTextFont(canvas);
      canvas.TextOut(300, ws.MiddleHeight + 213, kStopPlayingText);
    }
    return;
  }
  // Reached when there is no display left or the play-all mode was left meanwhile: the timer stops
  // itself.
  display_timer_.stop();
}

// Whatever played, the window goes back to the waveform bands.
void MainWindowAudio::StopDisplays() {
  display_timer_.stop();
  segment_display_.reset();
  whole_display_.reset();
}

void MainWindowAudio::OnPlayed(const std::optional<DeviceMessage>& stop_error) {
  // The last tick may come before the end of the sound, so the closing window is drawn here. This
  // must happen before StopDisplays destroys the display that supplies its frame and divisor.
  if (segment_display_ && !segment_display_->Finished()) {
    const PlaybackWindow last = segment_display_->Finish();
    DrawWindow(played_, last, segment_display_->Frame(), TheWorkspace().DetailBaseline, segment_display_->Divisor());
  }
  if (stop_error) dialogs_.Message(stop_error->caption, stop_error->text, MessageIcon::kError);
  StopDisplays();
  EndPlayback(true);
}

void MainWindowAudio::StopPlaying() {
  // This has to be read before StopPlayer, which changes the answer. When nothing was playing,
  // EndPlayback gets false and puts no picture back.
  const bool was_playing = !player_->Stopped() || WorkspaceMode() == mode::PlayAll;
  if (std::optional<DeviceMessage> error = player_->StopPlayer()) {
    dialogs_.Message(error->caption, error->text, MessageIcon::kError);
  }
  if (was_playing) StopDisplays();
  EndPlayback(was_playing);
}

// ---- Settings ------------------------------------------------------------------------------------------

void MainWindowAudio::SettingsCommand() {
  Workspace& ws = TheWorkspace();
  SettingsValues current;
  current.sample_rate = ws.SampleRate;
  current.spectrogram_style = ws.SpectrogramStyle;
  current.start_level_percent = StartLevelPercentFromThreshold(ws.RecThreshold);
  current.live_trace = ws.LiveTrace;
  SettingsDialog dialog(&w_, current, &remembered_rate_button_, [this]() {
    FileDialogRequest request;
    request.title = kModelVoiceTitle;
    request.filters = {{"WAV 文件 (*.wav)", "*.wav"}};
    return dialogs_.OpenFile(request);
  });

  bool accepted = false;
  if (dialogs_.OperatesFormsFromText()) {
    // A script answers the dialog with the controls it operates, e.g. "283 up up ok".
    TextPromptRequest request{"DIALOG1", kSettingsTitle, "", ""};
    if (std::optional<std::string> operations = dialogs_.PromptText(request)) {
      std::string error;
      accepted = dialog.ApplyScript(*operations, &error);
      if (!error.empty()) std::fprintf(stderr, "voxtrel: DIALOG1: %s\n", error.c_str());
    }
  } else {
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return;

  SettingsValues chosen = dialog.Working();
  const std::string& model = chosen.live_trace.model_voice;
  if (!model.empty() && model != ws.LiveTrace.model_voice &&
      !LoadModelContour(model, ws.ClientWidth, ws.TimeScale)) {
    // A model that gives no contour is not kept: the user is told at once, not at the next take.
    dialogs_.Message("", std::string(kModelVoiceUnreadable) + model, MessageIcon::kError);
    chosen.live_trace.model_voice.clear();
  }
  w_.Apply(ApplySettings(ws, chosen));
}

}  // namespace voxtrel
