#include "cli/cli_edit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "workspace/sound_store.h"

namespace voxtrel::cli {

namespace {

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
  std::vector<std::string> named = args;
  for (std::string& a : named)
    if (a == "-o") a = kOutputOption;
  valued.push_back(kOutputOption);
  std::optional<FrameArgs> parsed = ParseFrameArgs(named, valued, {}, error);
  if (parsed && !parsed->Has(kOutputOption)) {
    error = "no output file given (-o OUT.wav)";
    return std::nullopt;
  }
  return parsed;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

std::optional<int> OpenForEditing(Workspace& ws, const std::string& path, std::ostream& err) {
  const SoundFileResult opened = OpenSoundForBatch(ws, path, 0);
  if (!IsLoaded(opened)) return ReportRefusal(opened, err);
  ResetAfterOpen(ws);
  return std::nullopt;
}

std::optional<int32_t> SampleAtSeconds(const Workspace& ws, const std::string& text) {
  const std::optional<double> seconds = ParseDecimalSeconds(text);
  if (!seconds) return std::nullopt;
  const double sample = std::round(*seconds * ws.SampleRate);
  return static_cast<int32_t>(std::min(sample, static_cast<double>(ws.SampleCount)));
}

int ReportEditRefusal(const std::string& command, const EditMessage& message, std::ostream& err) {
  err << message.text << "\n";
  for (const Explanation& e : kExplanations)
    if (e.message == message.text) err << "voxtrel-cli " << command << ": " << e.english << "\n";
  return kExitRefused;
}

int SaveEdited(Workspace& ws, const std::string& path, std::ostream& err) {
  const SoundFileResult saved = SaveWorkspaceSound(ws, path, /*with_pitch=*/false);
  return saved == SoundFileResult::kSaved ? kExitOk : ReportRefusal(saved, err);
}

}  // namespace voxtrel::cli
