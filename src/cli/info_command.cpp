// voxtrel-cli info FILE: what the program holds after opening a sound file, as one JSON object.
#include <cstdio>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "cli/json_string.h"

namespace voxtrel::cli {
namespace {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1 || args[0].rfind("--", 0) == 0) {
    return PrintUsage(err, "info", "info FILE", "give one FILE");
  }
  const LoadedSound sound = OpenSoundForBatch(args[0], 0);
  if (!IsLoaded(sound.result)) return ReportRefusal(sound, err, args[0]);
  const double duration = double(sound.file_sample_count) / sound.sample_rate;
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.6f", duration);
  out << "{\"SampleRate\": " << sound.sample_rate << ", \"SampleCount\": " << sound.channel1.size()
      << ", \"FileSampleCount\": " << sound.file_sample_count << ", \"channels\": " << sound.channels
      << ", \"source_format\": " << JsonString(DescribeSamplesInEnglish(sound.source.format))
      << ", \"clipped_samples\": " << sound.source.clipped_samples
      << ", \"PitchLoaded\": " << (sound.pitch_loaded ? "true" : "false") << ", \"duration\": " << seconds << "}\n";
  return kExitOk;
}

const CliRegistrar kInfo({"info", "info FILE",
                          "What the program holds after opening FILE, as one JSON object: SampleRate, SampleCount (the\n"
                          "samples the store holds), FileSampleCount, channels, source_format (the samples as the file\n"
                          "holds them, e.g. \"24-bit integer\"; anything but 16-bit integer is converted to 16 bits),\n"
                          "clipped_samples (float samples beyond the 16-bit range, clipped), PitchLoaded (a stored\n"
                          "pitch came with it) and duration (seconds of the whole file).\n",
                          RunInfo});

}  // namespace
}  // namespace voxtrel::cli
