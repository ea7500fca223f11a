#pragma once
// The main window's sound (what each step does to the workspace is in workspace/sound_commands.h): recording (272, 40022, 40112, 274, the key T in mode 5), the gain test (40104),
// playback (40023, 160, 40024, 40025, the key T in mode 6) and the settings dialog (215).
//
// The devices report on the GUI thread (audio/wave_in.h, wave_out.h), so every handler here runs like a
// window message: recorded blocks feed the strip chart and the running length, the end of a take runs the
// end sequence once, and the end of a played block runs the completion rules. The moving displays of
// playback follow the device position on a QTimer, so the window stays responsive while sound plays.
//
// A take is kept by the recorder until it is accepted: a device failure, a stop before speech, a take
// shorter than 2000 samples and the gain test all leave the loaded signal, its view and its menu as they
// were. A device that cannot be opened gives its message and ends the session at once.

#include <QImage>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "workspace/menu_state.h"
#include "workspace/audio_menu.h"
#include "audio/device_message.h"
#include "audio/playback_display.h"
#include "audio/strip_chart.h"
#include "audio/threshold_file.h"
#include "audio/wave_player.h"
#include "audio/wave_recorder.h"
#include "audio/wave_in.h"
#include "audio/wave_out.h"
#include "workspace/live_model.h"
#include "workspace/live_pitch.h"

namespace voxtrel {

class Dialogs;
class MainWindow;

class MainWindowAudio {
 public:
  MainWindowAudio(MainWindow& window, Dialogs& dialogs);
  ~MainWindowAudio();
  MainWindowAudio(const MainWindowAudio&) = delete;
  MainWindowAudio& operator=(const MainWindowAudio&) = delete;

  // The one player of the window, shared with the label editor's segment playback.
  WavePlayer& player() { return *player_; }
  // Adds the sound commands to the window's handler table.
  void RegisterHandlers(std::map<CommandCode, std::function<void()>>& handlers);
  // The key T in modes 5 and 6; false when the key is not the sound's.
  bool OnKey(int key);
  // The window starts again: any recording or playback ends without its end sequence.
  void Reset();

 private:
  // Recording.
  void StartRecording(int channels, bool manual_stop);
  void StartGainTest();
  void StartSession(const RecorderSettings& settings);
  void StopRecording();
  void OnRecordedBlock();
  void OnStoredBlock(std::span<const int16_t> channel1);
  void OnRecordingEnd(const RecordingEnd& end);
  void AcceptTake(const RecordingEnd& end);
  void EndGainTest(const RecordingEnd& end);
  void DrawStripChartFrame();
  // The strip chart again from what it holds: frame, model, level columns and the live trace.
  void RedrawStripChart();

  // Playback.
  void PlayAll();
  void PlayRange();
  void PlayReverse();
  void StopPlaying();
  void OnPlayed(const std::optional<DeviceMessage>& stop_error);
  void OnDisplayTimer();
  // One window of the moving display: the frame cleared, the samples in green, clipped to the frame.
  void DrawWindow(const std::vector<int16_t>& samples, const PlaybackWindow& window, const DisplayRect& frame,
                  int baseline, int divisor);
  bool PlaybackFailed(const std::optional<DeviceMessage>& error);
  void KeepPictureBeforePlayback();
  void EndPlayback(bool played);
  void StopDisplays();

  // Settings.
  void SettingsCommand();

  void ShowDeviceMessage(const DeviceMessage& message);

  MainWindow& w_;
  Dialogs& dialogs_;
  std::unique_ptr<WaveIn> wave_in_;
  std::unique_ptr<WaveOut> wave_out_;
  std::unique_ptr<WaveRecorder> recorder_;
  std::unique_ptr<WavePlayer> player_;

  // The recording session.
  MenuState menu_before_session_;
  RecordingLevels levels_before_test_;
  std::optional<StripChart> strip_chart_;
  bool chart_ready_ = false;
  // The level columns of the sweep shown (index x − 20; x 0: not drawn yet in this sweep), kept so
  // that the chart can be drawn again under a trace whose values change.
  std::vector<StripChartEvent> chart_columns_;
  int64_t chart_sweep_ = 0;
  int64_t chart_samples_ = 0;  // samples the chart has shown
  std::optional<LivePitch> live_pitch_;
  std::optional<ModelContour> model_;

  // The playback.
  PlayKind play_kind_ = PlayKind::kWholeSignal;
  std::vector<int16_t> played_;  // what the moving display shows (a copy: commands may reuse AuxBuffer)
  std::optional<SegmentDisplay> segment_display_;
  std::optional<WholeSignalDisplay> whole_display_;
  QTimer display_timer_;
  QImage picture_before_playback_;  // the last snapshot when the playback started
  int16_t mode_before_playback_ = 0;  // the mode it started in

  // Settings.
  int remembered_rate_button_ = 0;
};

}  // namespace voxtrel
