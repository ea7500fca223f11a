#pragma once
// The commands that put a signal into the workspace or change how it is read, one function each; every
// one returns what the window must show (workspace_change.h) and leaves the view analysis to the change.
//
//   OpenSoundFile   110 with the path its dialog chose (and the file named on the command line): one
//                   channel whatever was loaded; LastFileName = path when the file is read
//   OpenNextFile    40093: the numbered successor of the last opened file (raw files too)
//   AcceptTake      the end of a recording with a take of at least 2000 samples
//   ShowRecordedSignal  its last step on the signal in the store, also after the channel swap (40114)
//   ApplySettings   215 after its dialog was confirmed: rate, spectrogram style, start level (Thrsh.dat) and, when the rate
//                   differs from the one the view was analysed at, the view read afresh at the new rate
//
// A loaded signal (file or take) starts at its beginning with no marks, mode 1, the menu of a loaded
// signal (rule 2) and the title naming the file ("新录的语音" for a take). A refused file says why and
// changes nothing, LastFileName included: the name the saves use changes only when an open or a save
// succeeds.

#include <cstdint>
#include <span>
#include <string>

#include "audio/wave_recorder.h"
#include "sound/sound_file_reader.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kNewRecordingTitle[] = "新录的语音";
// Asked (Yes/No/Cancel) before open, open next, a new recording or exit replaces a signal with unsaved work
// (Workspace::Unsaved): Yes saves as 120 would (as 130 without a name), No drops the work, Cancel keeps
// everything as it was; a save that fails or is cancelled cancels the action.
inline constexpr char kUnsavedQuestion[] = "当前语音尚未保存，是否保存？";
// Asked (Yes/No) before a save writes over an existing file other than the signal's own.
inline constexpr char kOverwriteQuestion[] = "文件已存在，是否覆盖？";

// Whether replacing the signal must ask kUnsavedQuestion first.
inline bool HasUnsavedWork(const Workspace& ws) { return ws.Unsaved && ws.SampleCount > 0; }

// The window title for a loaded signal.
std::string SignalTitle(const std::string& name);

WorkspaceChange OpenSoundFile(Workspace& ws, const std::string& path, const StartChooser& choose_start);
// 40110: both channels of a two-channel file (TwoChannelLoaded = 1); a mono file is refused with
// "不是双声道文件".
WorkspaceChange OpenTwoChannelFile(Workspace& ws, const std::string& path, const StartChooser& choose_start);
// 40113 without two-channel data: "没有双声道数据！" (no icon); with them nothing (the save goes on as 120).
WorkspaceChange TwoChannelSaveRefusal(const Workspace& ws);
// 110 when its dialog was cancelled.
WorkspaceChange OpenCancelled();
WorkspaceChange OpenNextFile(Workspace& ws, const StartChooser& choose_start);

// channel1 and channel2 (two-channel takes) are the recorder's samples.
WorkspaceChange AcceptTake(Workspace& ws, const RecordingEnd& end, std::span<const int16_t> channel1,
                           std::span<const int16_t> channel2);
// The end of a recording once the take is in the store (SampleCount samples, TwoChannelLoaded set): the
// view from the start without marks, the whole pitch curve not computed, mode 1, the menu of a loaded
// signal with paste, open-next, play-all, navigation and the recording items, the title of a new
// recording, and the view analysis, which computes the curves and the pitch.
WorkspaceChange ShowRecordedSignal(Workspace& ws);

// 120 and 130 (ask = true). How the save asks for a name: not at all (the last name is used), as "save"
// (no name yet) or as "save as" (asked for, or the signal is only part of the file of that name, which a
// save would destroy).
enum class SaveNameQuestion { kNone, kSave, kSaveAs };
SaveNameQuestion SaveAsks(const Workspace& ws, bool ask);
// The pitch trailer is offered when the pitch of the whole mono signal is known.
bool SaveOffersPitch(const Workspace& ws);
// The save itself, to `name` with ".wav" (LastFileName = name when it was asked for): the title names the
// file and the bands are shown again; a failure says why and leaves everything else as it was.
WorkspaceChange SaveSound(Workspace& ws, const std::string& name, bool name_was_asked, bool with_pitch);
// The save dialog was cancelled.
WorkspaceChange SaveCancelled();

// What the settings dialog sets.
struct SettingsValues {
  int32_t sample_rate = 11025;
  int16_t spectrogram_style = 1;  // 1 grey scale, 0 three-dimensional
  int16_t start_level_percent = 100;
  LiveTraceSettings live_trace;  // the live pitch trace while recording and its model ("参考语音")
};
WorkspaceChange ApplySettings(Workspace& ws, const SettingsValues& chosen);

}  // namespace voxtrel
