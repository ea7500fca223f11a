// voxtrel-cli resave IN OUT [--start SECONDS]: opens IN as the program does and saves what it then holds.
#include "workspace/workspace.h"
#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "workspace/sound_store.h"

namespace voxtrel::cli {
namespace {

int RunResave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  uint64_t start_seconds = 0;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--start") {
      std::optional<uint64_t> s = i + 1 < args.size() ? ParseSeconds(args[i + 1]) : std::nullopt;
      if (!s) {
        err << "voxtrel-cli resave: --start needs a whole number of seconds\n";
        return kExitUsage;
      }
      start_seconds = *s;
      ++i;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    err << "usage: voxtrel-cli resave IN OUT [--start SECONDS]\n";
    return kExitUsage;
  }
  Workspace& ws = TheWorkspace();
  const SoundFileResult opened = OpenSoundForBatch(ws, paths[0], start_seconds);
  if (!IsLoaded(opened)) return ReportRefusal(opened, err);
  ResetAfterOpen(ws);
  const SoundFileResult saved = SaveWorkspaceSound(ws, paths[1], ws.PitchLoaded != 0);
  if (saved != SoundFileResult::kSaved) return ReportRefusal(saved, err);
  return kExitOk;
}

const CliRegistrar kResave({"resave", "resave IN OUT [--start SECONDS]", RunResave});

}  // namespace
}  // namespace voxtrel::cli
