// voxtrel-cli info FILE: what the program holds after opening a sound file, as one JSON object.
#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_sound.h"

namespace voxtrel::cli {
namespace {

// Takes exactly one argument and no options, so an argument that starts with "--" counts as a
// mistake and gets the usage text before any file is opened.
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
    return PrintUsage(err, "info", "info FILE", "give one FILE");
  }
  const LoadedSound sound = OpenSoundForBatch(args[0], 0);
  if (!IsLoaded(sound.result)) return ReportRefusal(sound.result, err, args[0]);
  // Taken from the file's own sample count, not from the samples held, so a recording longer than
  // the store still reports its full length: 48000 samples at 16000 Hz print as 3.000000 even if
  // fewer were kept. SampleCount and FileSampleCount then differ in the output.
  const double duration = double(sound.file_sample_count) / sound.sample_rate;
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.6f", duration);
  out << "{\"SampleRate\": " << sound.sample_rate << ", \"SampleCount\": " << sound.channel1.size()
      << ", \"FileSampleCount\": " << sound.file_sample_count << ", \"channels\": " << sound.channels
      << ", \"PitchLoaded\": " << (sound.pitch_loaded ? "true" : "false") << ", \"duration\": " << seconds
      << "}\n";
  return kExitOk;
}

const CliRegistrar kInfo({"info", "info FILE",
                          "What the program holds after opening FILE, as one JSON object: SampleRate, SampleCount (the\n"
                          "samples the store holds), FileSampleCount, channels, PitchLoaded (a stored pitch came with\n"
                          "it) and duration (seconds of the whole file).\n",
                          RunInfo});

}  // namespace
}  // namespace voxtrel::cli
