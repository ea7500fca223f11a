#pragma once
// Shared by the batch commands that edit a sound file (convert, filter, segment): their options, opening the
// file into the workspace as the window holds it after an open, placing seconds on the signal as a click
// would, and reporting a refused edit.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_frames.h"
#include "workspace/editing.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {

// FILE, the options in `valued` (each --name VALUE), --start SECONDS, and -o OUT (or --output OUT), which is
// required.
// Empty, with the reason in `error`, for anything else.
std::optional<FrameArgs> ParseEditArgs(const std::vector<std::string>& args, std::vector<std::string> valued,
                                       std::string& error);
inline constexpr const char* kOutputOption = "--output";


// Opens parsed.file (both channels of a two-channel file; a mono file longer than the store from --start
// seconds, 0 by default, and a note on err saying which part was read) and leaves the workspace as the open
// command does: marks unset, view and selection at the start, the first samples cleared, AuxBuffer filled.
// Returns the exit code to stop with, or nothing when the file is held.
std::optional<int> OpenForEditing(Workspace& ws, const std::string& command, const FrameArgs& parsed,
                                  std::ostream& err);
inline constexpr const char* kStartOption = "--start";
inline constexpr const char* kStartHelp =
    "A mono file longer than the store (1572864 samples) is read from --start seconds (0 when not given),\n"
    "as the window's start choice does, and a note on stderr says how much was read.\n";

// A decimal number of seconds as a sample index of the held signal, at most SampleCount (as a click is).
std::optional<int32_t> SampleAtSeconds(const Workspace& ws, const std::string& text);

// An edit the window would refuse (the stretch is too short, the rate is already the target, …): the
// program's message and an English explanation on err, and this exit code.
inline constexpr int kExitEditRefused = 2;

// Writes a refused edit's messages, each with an English explanation, to err; returns kExitEditRefused.
int ReportEditRefusal(const std::string& command, const WorkspaceChange& refusal, std::ostream& err);

// Saves the edited store to `path` (two channels when two are held, no pitch trailer). Returns the exit
// code.
int SaveEdited(Workspace& ws, const std::string& path, std::ostream& err);

}  // namespace voxtrel::cli
