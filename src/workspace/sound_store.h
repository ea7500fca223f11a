#pragma once
// Moving sound files between the workspace and disk: the steps the open and save commands take on the
// signal store, shared by the main window's handlers and voxtrel-cli so both hold and write the same thing.

#include <string>

#include "workspace/workspace.h"
#include "sound/sound_file_messages.h"
#include "sound/sound_file_reader.h"

namespace voxtrel {

// Moves a signal into the store: samples (the rest of the store zeroed), channel 2 when it was read,
// SampleRate, SampleCount, ViewStart = 0 and ViewLength, DetailStep, the pitch curve (the trailer's values,
// every other entry -1; PitchCurveBackup a copy when a trailer came), PitchLoaded, IpaTextShown = 0, no
// labels.
void StoreSignal(Workspace& ws, LoadedSound&& sound);

// StoreSignal for an accepted file, and CurrentFileName = path, NextFileName its numbered successor, the
// labels of its label file (none when it has none). Call
// only when IsLoaded(sound.result).
void StoreLoadedSound(Workspace& ws, LoadedSound&& sound, const std::string& path);

// The file part of the open command: reads `path` (both channels when ws.TwoChannelLoaded is set) and, when
// it is accepted, stores it. A refused file leaves the workspace exactly as it was.
SoundFileResult OpenSoundFileInto(Workspace& ws, const std::string& path, const StartChooser& choose_start = {});
// The same with the channels chosen by the caller (the ordinary open reads one whatever is loaded); `source`,
// when given, receives what the file held (its format, the clipped samples), loaded or refused.
SoundFileResult OpenSoundFileInto(Workspace& ws, const std::string& path, bool both_channels,
                                  const StartChooser& choose_start, SoundSource* source = nullptr);

// The file part of open-next: the file NextFileName is read (raw files at the current rate) and, when
// accepted, stored with LastFileName = its path; a refused file leaves LastFileName as it was.
SoundFileResult OpenNextNumberedFileInto(Workspace& ws, const StartChooser& choose_start = {},
                                         SoundSource* source = nullptr);

// SignalBuffer[0..99] and SignalBuffer[SampleCount .. SignalCapacity-1] = 0.
void ClearSignalMargins(Workspace& ws);

// A new signal is shown from its start: marks unset, selection and view at the start, ViewLength,
// AuxBuffer refreshed with the viewed samples.
void ResetView(Workspace& ws);

// What the open commands do to the workspace after every open, loaded or not: the margins cleared, then
// ResetView.
void ResetAfterOpen(Workspace& ws);

// Writes the signal store to `path` as the save command does (the caller has applied WithWavSuffix):
// two channels when TwoChannelLoaded, else mono with the pitch trailer when with_pitch is set and the
// pitch curve can hold it. Before writing a trailer PitchCurve[N] and PitchCurve[N+1] are set to 0.
// On success CurrentFileName = path and SaveNextFileName its numbered successor.
SoundFileResult SaveWorkspaceSound(Workspace& ws, const std::string& path, bool with_pitch);

}  // namespace voxtrel
