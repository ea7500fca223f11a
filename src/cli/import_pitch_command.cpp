// voxtrel-cli import-pitch FILE.wav IN.PitchTier|IN.Pitch -o OUT.wav [--max-gap S]: a pitch track made in
// Praat (a PitchTier or a Pitch, text form) written into the pitch trailer of a copy of the file, one
// value per 10-ms column, so that the program opens the file with that curve. Between tier points farther
// apart than --max-gap seconds (default one and a half columns) the columns stay unvoiced.
//
// The samples are copied exactly as the file holds them; files the trailer cannot serve are refused: two
// channels (the trailer belongs to mono files), longer than the signal store (only a part would be kept),
// or more columns than the program's pitch curve takes. A track whose time domain ends elsewhere than the
// recording is taken, with a note on stderr (it may belong to another file).
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "sound/praat_pitch.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_file_writer.h"
#include "sound/sound_limits.h"
#include "sound/wav_header.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "import-pitch FILE.wav IN.PitchTier|IN.Pitch -o OUT.wav [--max-gap S]";
// A Praat pitch file of a signal the store can hold is far smaller than this.
constexpr std::streamoff kMaxPraatFileBytes = 256 << 20;
// A Praat track whose end differs from the recording's by more than this many columns gets a note.
constexpr double kLengthMismatchColumns = 1.0;

struct ImportOptions {
  std::string sound, praat, out;
  double max_gap_s = kDefaultTierGapColumns / DefaultTimeScale;
};

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ImportOptions& o) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    if (a == "-o") {
      if (!value || value->empty()) return "-o takes the output file";
      o.out = *value;
      ++i;
    } else if (a == "--max-gap") {
      double v = 0.0;
      const char* end = value ? value->data() + value->size() : nullptr;
      if (!value || std::from_chars(value->data(), end, v).ptr != end || !(v >= 0.0) || !std::isfinite(v))
        return "--max-gap takes a time in seconds";
      o.max_gap_s = v;
      ++i;
    } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
      return "unexpected argument '" + a + "'";
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return "give the sound file and the Praat file";
  if (o.out.empty()) return "no output file given (-o OUT.wav)";
  o.sound = files[0];
  o.praat = files[1];
  return std::nullopt;
}

std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return std::nullopt;
  const std::streamoff size = f.tellg();
  if (size < 0 || size > kMaxPraatFileBytes) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  f.seekg(0);
  if (!f.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

int RunImportPitch(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ImportOptions o;
  if (const auto problem = ParseOptions(args, o)) {
    err << "voxtrel-cli: " << *problem << "\nusage: voxtrel-cli " << kUsage << "\n";
    return kExitUsage;
  }
  const LoadedSound sound = ReadSoundFile(o.sound, /*both_channels=*/false);
  if (!IsLoaded(sound.result)) {
    err << SoundFileMessage(sound.result) << "\n";
    return kExitRefused;
  }
  if (sound.channels != 1) {
    err << "voxtrel-cli: " << o.sound << " has two channels; a pitch trailer belongs to mono files\n";
    return kExitRefused;
  }
  if (sound.file_sample_count != static_cast<int64_t>(sound.channel1.size())) {
    err << "voxtrel-cli: " << o.sound << " is longer than the signal store; its copy would lose samples\n";
    return kExitRefused;
  }
  const int32_t columns = PitchColumnCount(static_cast<int64_t>(sound.channel1.size()), sound.sample_rate,
                                           DefaultTimeScale);
  if (columns + PitchTrailerExtraEntries > PitchCurveSize) {
    err << "voxtrel-cli: " << o.sound << " has more 10-ms columns (" << columns
        << ") than the pitch curve holds\n";
    return kExitRefused;
  }
  const std::optional<std::string> bytes = ReadWhole(o.praat);
  if (!bytes) {
    err << "voxtrel-cli: cannot read " << o.praat << "\n";
    return kExitRefused;
  }
  const PraatPitchRead read = ParsePraatPitch(*bytes);
  if (!read.track) {
    err << "voxtrel-cli: " << o.praat << ": " << read.error << "\n";
    return kExitRefused;
  }
  // A track made for another recording is most often told by its length.
  const double duration_s = static_cast<double>(sound.channel1.size()) / sound.sample_rate;
  if (std::abs(read.track->xmax_s - duration_s) > kLengthMismatchColumns / DefaultTimeScale) {
    err << "voxtrel-cli: note: " << o.praat << " ends at " << read.track->xmax_s << " s, the recording at "
        << duration_s << " s\n";
  }
  // The trailer's last two entries are 0, as the program writes them.
  std::vector<float> trailer =
      PraatTrackToColumns(*read.track, columns, sound.sample_rate, DefaultTimeScale, o.max_gap_s);
  trailer.resize(static_cast<size_t>(columns + PitchTrailerExtraEntries), 0.0f);
  // WriteWavFile writes beside the target and renames over it, so a failure keeps the old file.
  if (WriteWavFile(o.out, sound.sample_rate, sound.channel1, {}, std::span<const float>(trailer)) !=
      SoundFileResult::kSaved) {
    err << "voxtrel-cli import-pitch: cannot write " << o.out << "\n";
    return kExitCantCreate;
  }
  return kExitOk;
}

const CliRegistrar kImportPitch({"import-pitch", kUsage,
                                 "Writes a copy of FILE.wav whose pitch trailer carries a Praat Pitch or PitchTier\n"
                                 "(text form, long or short), one value per 10-ms column, so that Voxtrel opens the\n"
                                 "copy with that curve. Between tier points farther apart than --max-gap seconds\n"
                                 "(default one and a half columns) the columns stay unvoiced. Two-channel files and\n"
                                 "files longer than the signal store are refused.\n",
                                 RunImportPitch});

}  // namespace
}  // namespace voxtrel::cli
