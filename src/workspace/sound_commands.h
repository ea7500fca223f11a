#pragma once
// What recording and playback do to the workspace, one function per step; the window drives the devices,
// draws the session's texts and displays, and shows the change each step returns. AcceptTake (the end
// of a session with a take) is in signal_commands.h with the other loads.
//
// Recording (272, 40022, 40112): the menu of rule 7 and mode 5 while it runs, RecordingBlock after every
// block. A session without a take gives back the menu it started from, with the end of recording shown
// in it (rule 7), and mode 1. The gain test (40104) records with the default levels; a complete test
// keeps the levels it measured (or says they are too low or too high), a test cut short gives back the
// levels in use before it.
//
// Playback (40023, 160, 40024): rule 8 at the start (the whole-signal playback also sets mode 6, after the
// window has drawn the top band as it stood, and keeps the selection); at its end or stop rule 8 again and
// the mode that was on before the playback (ModeBeforePlayback), with the bands drawn again in mode 1.

#include "audio/wave_recorder.h"
#include "workspace/audio_menu.h"
#include "workspace/menu_state.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

WorkspaceChange RecordingStarted(Workspace& ws);
WorkspaceChange GainTestStarted(Workspace& ws);
WorkspaceChange RecordingBlock(const Workspace& ws);
// No take, or the device failed: `before` is the menu when the session started.
WorkspaceChange SessionDiscarded(Workspace& ws, const MenuState& before);
WorkspaceChange GainTestStopped(Workspace& ws, const MenuState& before, const RecordingLevels& levels_before);
// A complete gain test: the menu given back and the verdict; the window shows the levels it kept.
WorkspaceChange GainTestEnded(Workspace& ws, const RecordingEnd& end, const MenuState& before);

PlaybackContext PlaybackContextOf(const Workspace& ws);
WorkspaceChange PlaybackStarted(Workspace& ws, bool whole_signal);
// played: something was playing (its display is on the picture).
WorkspaceChange PlaybackEnded(Workspace& ws, bool played);

}  // namespace voxtrel
