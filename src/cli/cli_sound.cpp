#include "cli/cli_errors.h"
#include "cli/cli_sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <limits>

#include "cli/cli_command.h"
#include "workspace/sound_store.h"
#include "sound/start_choice.h"

namespace voxtrel::cli {

namespace {
// The start depends on the sample count and rate, which the layout supplies during the open, so a
// callback is passed instead of a number. It holds start_seconds by value and may outlive this
// call.
StartChooser BatchChooser(uint64_t start_seconds) {
  return [start_seconds](const WavLayout& layout) {
    return ChooseStartSample(layout.FileSampleCount(), layout.sample_rate, start_seconds);
  };
}
}  // namespace

SoundFileResult OpenSoundForBatch(Workspace& ws, const std::string& path, uint64_t start_seconds) {
  // The two open calls are identical, so this flag is what tells them apart; it has to be set
  // before each.
  ws.TwoChannelLoaded = 1;
  SoundFileResult r = OpenSoundFileInto(ws, path, BatchChooser(start_seconds));
  if (r == SoundFileResult::kNotTwoChannel) {
    ws.TwoChannelLoaded = 0;
    r = OpenSoundFileInto(ws, path, BatchChooser(start_seconds));
  }
  // As every open of the program leaves the store: its first samples and the rest past the signal zero.
  if (IsLoaded(r)) ClearSignalMargins(ws);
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
  // Digits only, because strtoull alone would skip leading blanks, accept a sign and stop quietly
  // at trailing text: "12" gives 12, while "-1", "1.5" and "" give nothing.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // strtoull leaves errno alone on success, so an old ERANGE would make a good number look too
  // large.
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::numeric_limits<uint64_t>::max();  // the start rule caps it anyway
  return static_cast<uint64_t>(v);
}

std::string RefusalExplanation(SoundFileResult result, const std::string& path) {
  using R = SoundFileResult;
  switch (result) {
    case R::kCannotOpen: {
      // The reader does not keep errno; asking the system again names the reason. stat first, and open
      // without blocking: a pipe or a device must not hold the explanation up.
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) return "cannot open '" + path + "' for reading: " + std::strerror(errno);
      if (!S_ISREG(st.st_mode)) return "'" + path + "' is not a regular file";
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      const int why = fd < 0 ? errno : 0;
      if (fd >= 0) ::close(fd);
      if (why != 0) return "cannot open '" + path + "' for reading: " + std::strerror(why);
      return "cannot open '" + path + "' for reading";
    }
    case R::kEmptyFile: return "'" + path + "' is empty";
    case R::kNotWav: return "'" + path + "' is not a RIFF/WAVE file";
    case R::kTruncatedHeader: return "'" + path + "' ends inside its WAV header";
    case R::kNotPcm16:
      return "'" + path + "' has a sample format or channel count voxtrel cannot read (it reads 8-, 16-, 24- and "
             "32-bit integer, 32- and 64-bit float, A-law and mu-law samples in one or two channels)";
    case R::kNotPcmFormat:
      return "'" + path + "' holds compressed samples; voxtrel reads 8-, 16-, 24- and 32-bit integer, 32- and "
             "64-bit float, A-law and mu-law";
    case R::kChannelMismatch: return "'" + path + "' has a block align that disagrees with its channels and bits";
    case R::kBadSampleRate: return "'" + path + "' has a sample rate outside 1 ... 192000 Hz";
    case R::kNoDataChunk: return "'" + path + "' has no data chunk";
    case R::kNotTwoChannel: return "'" + path + "' has one channel";
    case R::kSaveFailed: return "cannot write '" + path + "'";
    case R::kNoTwoChannelData: return "there are no two-channel data to write";
    default: return "'" + path + "' was refused";
  }
}

int ReportRefusal(SoundFileResult result, std::ostream& err, const std::string& path) {
  // A refusal for the format happens at the header: reading that again names what the file holds.
  if (IsFormatRefusal(result)) {
    LoadedSound again = ReadSoundFile(path, /*both_channels=*/false);
    if (again.result == result) return ReportRefusal(again, err, path);
  }
  return PrintRefusal(err, "", SoundFileMessage(result), RefusalExplanation(result, path));
}

int ReportRefusal(const LoadedSound& sound, std::ostream& err, const std::string& path) {
  std::string explanation = RefusalExplanation(sound.result, path);
  if (IsFormatRefusal(sound.result) && sound.source.format.known)
    explanation += "; the file holds " + DescribeFormatInEnglish(sound.source.format);
  return PrintRefusal(err, "", RefusalText(sound.result, sound.source), explanation);
}

}  // namespace voxtrel::cli
