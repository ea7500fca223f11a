/*
 * Carries a batch edit from command line to saved file: ParseEditArgs, then OpenForEditing, the
 * caller's edit, and SaveEdited. The parsed FrameArgs and the caller's Workspace hold all that
 * passes between the steps. SampleAtSeconds needs the file opened first, because it scales and
 * caps by the held signal's rate and count. Each failing step leaves its reason in `error` or on
 * err, and the exit code says which kind it was.
 */
#include "cli/cli_edit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "workspace/sound_store.h"

namespace voxtrel::cli {

namespace {

// Matched by the exact text of the message, so an entry must use the same constant that the edit
// reports.
struct Explanation {
  std::string_view message;
  std::string_view english;
};
constexpr Explanation kExplanations[] = {
    {edit_text::kFilterRateTooHigh, "the sampling rate is above 16000 Hz; convert the file first"},
    {edit_text::kFilterNoRange, "no stretch to filter: --to must lie after --from"},
    {edit_text::kFilterBadLength, "the stretch must be 0.5 s to 8 s long"},
    {edit_text::kFilterCutoffOutOfRange, "the cut-off frequency must be 200 to 500 Hz"},
    {edit_text::kConversionPointless, "the file's sampling rate is not above the new rate"},
};

}  // namespace

std::optional<FrameArgs> ParseEditArgs(const std::vector<std::string>& args, std::vector<std::string> valued,
                                       std::string& error) {
  // Renamed in a copy because ParseFrameArgs takes an argument without a leading "--" for the
  // file. Both spellings then share one key, so giving -o and --output together is refused as a
  // repeat.
  std::vector<std::string> named = args;
  for (std::string& a : named)
    if (a == "-o") a = kOutputOption;
  valued.push_back(kOutputOption);
  valued.push_back(kStartOption);
  std::optional<FrameArgs> parsed = ParseFrameArgs(named, valued, {}, error);
  if (parsed && !parsed->Has(kOutputOption)) {
    error = "no output file given (-o OUT.wav)";
    return std::nullopt;
  }
  return parsed;
}

std::optional<int> OpenForEditing(Workspace& ws, const std::string& command, const FrameArgs& parsed,
                                  std::ostream& err) {
  uint64_t start_seconds = 0;
  if (parsed.Has(kStartOption)) {
    const std::optional<uint64_t> s = ParseSeconds(parsed.options.at(kStartOption));
    if (!s) {
      err << "voxtrel-cli " << command << ": --start needs a whole number of seconds\n";
      return kExitUsage;
    }
    start_seconds = *s;
  }
  const SoundFileResult opened = OpenSoundForBatch(ws, parsed.file, start_seconds);
  if (!IsLoaded(opened)) return ReportRefusal(opened, err, parsed.file);
  if (opened == SoundFileResult::kLoadedPart) {
    // The window asks where to start; a batch edit must not drop the rest of the file unnoticed.
    err << "voxtrel-cli " << command << ": the file is longer than the store; only "
        << ws.SampleCount / ws.SampleRate << " s of it were read (--start SECONDS chooses where)\n";
  }
  ResetAfterOpen(ws);
  return std::nullopt;
}

std::optional<int32_t> SampleAtSeconds(const Workspace& ws, const std::string& text) {
  const std::optional<double> seconds = ParseDecimalSeconds(text);
  if (!seconds) return std::nullopt;
  // Capped as a double before the cast, since a huge time would not fit int32_t. With 16000
  // samples held at 8000 Hz, 0.5 gives 4000, while 99 gives 792000 and is cut to 16000, one past
  // the last sample.
  const double sample = std::round(*seconds * ws.SampleRate);
  return static_cast<int32_t>(std::min(sample, static_cast<double>(ws.SampleCount)));
}

int ReportEditRefusal(const std::string& command, const WorkspaceChange& refusal, std::ostream& err) {
  for (const Notice& message : refusal.messages) {
    err << message.text << "\n";
    // A message with no entry in the table is printed alone.
    for (const Explanation& e : kExplanations)
      if (e.message == message.text) err << "voxtrel-cli " << command << ": " << e.english << "\n";
  }
  return kExitEditRefused;
}

int SaveEdited(Workspace& ws, const std::string& path, std::ostream& err) {
  const SoundFileResult saved = SaveWorkspaceSound(ws, path, /*with_pitch=*/false);
  return saved == SoundFileResult::kSaved ? kExitOk : ReportRefusal(saved, err, path);
}

}  // namespace voxtrel::cli
