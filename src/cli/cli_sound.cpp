#include "cli/cli_sound.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "cli/cli_command.h"
#include "workspace/sound_store.h"
#include "sound/start_choice.h"

namespace voxtrel::cli {

namespace {
StartChooser BatchChooser(uint64_t start_seconds) {
  return [start_seconds](const WavLayout& layout) {
    return ChooseStartSample(layout.FileSampleCount(), layout.sample_rate, start_seconds);
  };
}
}  // namespace

SoundFileResult OpenSoundForBatch(Workspace& ws, const std::string& path, uint64_t start_seconds) {
  ws.TwoChannelLoaded = 1;
  SoundFileResult r = OpenSoundFileInto(ws, path, BatchChooser(start_seconds));
  if (r == SoundFileResult::kNotTwoChannel) {
    ws.TwoChannelLoaded = 0;
    r = OpenSoundFileInto(ws, path, BatchChooser(start_seconds));
  }
  return r;
}

LoadedSound OpenSoundForBatch(const std::string& path, uint64_t start_seconds) {
  const StartChooser chooser = BatchChooser(start_seconds);
  LoadedSound sound = ReadSoundFile(path, /*both_channels=*/true, chooser);
  if (sound.result == SoundFileResult::kNotTwoChannel)
    sound = ReadSoundFile(path, /*both_channels=*/false, chooser);
  return sound;
}

std::optional<uint64_t> ParseSeconds(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::numeric_limits<uint64_t>::max();  // the start rule caps it anyway
  return static_cast<uint64_t>(v);
}

int ReportRefusal(SoundFileResult result, std::ostream& err) {
  err << SoundFileMessage(result) << "\n";
  return kExitRefused;
}

}  // namespace voxtrel::cli
