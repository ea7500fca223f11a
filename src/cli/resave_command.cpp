// voxtrel-cli resave IN OUT [--start SECONDS]: opens IN as the program does and saves what it then holds.
//
// A file longer than the store is held only in part; that part is never written over IN itself (the rest
// of the recording would be lost): such a resave is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "workspace/workspace.h"
#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "workspace/sound_store.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "resave IN OUT [--start SECONDS]";
constexpr const char* kHelp =
    "Opens IN as the program does and saves what it then holds to OUT (with its stored pitch, if any).\n"
    "  --start SECONDS  where a file longer than the store starts to be read (whole seconds)\n"
    "A file longer than the store is held only in part; that part is not written over IN itself.\n";

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Why OUT cannot be written: the system's reason for its folder, when there is one.
std::string WriteProblem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (::access(dir.c_str(), W_OK) != 0) return "cannot write into '" + dir + "': " + std::strerror(errno);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "'" + path + "' is a folder";
  return "cannot write '" + path + "'";
}

int RunResave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)out;
  uint64_t start_seconds = 0;
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--start") {
      std::optional<uint64_t> s = i + 1 < args.size() ? ParseSeconds(args[i + 1]) : std::nullopt;
      if (!s) {
        return PrintUsage(err, "resave", kUsage, "--start needs a whole number of seconds");
      }
      start_seconds = *s;
      ++i;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    return PrintUsage(err, "resave", kUsage, "give IN and OUT");
  }
  LoadedSound sound = OpenSoundForBatch(paths[0], start_seconds);
  if (!IsLoaded(sound.result)) return ReportRefusal(sound, err, paths[0]);
  const int64_t held = static_cast<int64_t>(sound.channel1.size());
  const int64_t total = sound.file_sample_count;
  if (held < total) {
    if (SameFile(paths[0], paths[1])) {
      err << "voxtrel-cli resave: only " << held << " of the " << total << " samples of '" << paths[0]
          << "' fit the store; writing them over the file itself would lose the rest, so nothing was written "
             "(give another OUT)\n";
      return kExitRefused;
    }
    err << "voxtrel-cli resave: note: '" << paths[0] << "' is longer than the store; " << held << " of its "
        << total << " samples are written\n";
  }
  auto ws = std::make_unique<Workspace>();
  ws->TwoChannelLoaded = sound.channel2.empty() ? 0 : 1;
  StoreLoadedSound(*ws, std::move(sound), paths[0]);
  ResetAfterOpen(*ws);
  const SoundFileResult saved = SaveWorkspaceSound(*ws, paths[1], ws->PitchLoaded != 0);
  if (saved != SoundFileResult::kSaved) {
    return PrintRefusal(err, "", SoundFileMessage(saved), WriteProblem(paths[1]), kExitCantCreate);
  }
  return kExitOk;
}

const CliRegistrar kResave({"resave", kUsage, kHelp, RunResave});

}  // namespace
}  // namespace voxtrel::cli
