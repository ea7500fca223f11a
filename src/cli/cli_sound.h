#pragma once
// Opening a sound file the way the program's open command does, for the batch commands: a two-channel
// file is opened with both channels (the two-channel open), any other with the ordinary open; a mono file
// longer than the store starts at `start_seconds` under the start-choice rule.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "workspace/workspace.h"
#include "sound/sound_file_reader.h"

namespace voxtrel::cli {

LoadedSound OpenSoundForBatch(const std::string& path, uint64_t start_seconds);
// The same, into the workspace (TwoChannelLoaded set for a two-channel file).
SoundFileResult OpenSoundForBatch(Workspace& ws, const std::string& path, uint64_t start_seconds);

// Parses a whole non-negative decimal number of seconds.
std::optional<uint64_t> ParseSeconds(const std::string& text);

// Writes the program's message for a refused file and an English explanation (with the system's reason
// where the file could not be opened) to err; returns kExitRefused.
int ReportRefusal(SoundFileResult result, std::ostream& err, const std::string& path);
// The same for a read that kept what the file holds: a file refused for its format says what it is.
int ReportRefusal(const LoadedSound& sound, std::ostream& err, const std::string& path);
std::string RefusalExplanation(SoundFileResult result, const std::string& path);

}  // namespace voxtrel::cli
