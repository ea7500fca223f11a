#pragma once
// The commands that put a signal into the workspace or change how it is read, one function each; every
// one returns what the window must show (workspace_change.h) and leaves the view analysis to the change.
//
//   OpenSoundFile   110 with the path its dialog chose (and the file named on the command line): one
//                   channel whatever was loaded; LastFileName = path even when the file is refused
//   OpenNextFile    40093: the numbered successor of the last opened file (raw files too)
//   AcceptTake      the end of a recording with a take of at least 2000 samples
//   ShowRecordedSignal  its last step on the signal in the store, also after the channel swap (40114)
//   ApplySettings   215 after its dialog was confirmed: rate, spectrogram style, start level (Thrsh.dat) and, when the rate
//                   differs from the one the view was analysed at, the view read afresh at the new rate
//
// A loaded signal (file or take) starts at its beginning with no marks, mode 1, the menu of a loaded
// signal (rule 2) and the title naming the file ("新录的语音" for a take). A refused file says why and
// changes nothing but LastFileName.

#include <cstdint>
#include <span>
#include <string>

#include "audio/wave_recorder.h"
#include "sound/sound_file_reader.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kNewRecordingTitle[] = "新录的语音";

// The window title for a loaded signal.
std::string SignalTitle(const std::string& name);

WorkspaceChange OpenSoundFile(Workspace& ws, const std::string& path, const StartChooser& choose_start);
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
};
WorkspaceChange ApplySettings(Workspace& ws, const SettingsValues& chosen);

}  // namespace voxtrel
