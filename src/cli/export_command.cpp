// voxtrel-cli export FILE.wav [--pitchtier OUT.PitchTier] [--pitch-csv OUT.csv] [--method fast|freq]: the
// file's pitch track, computed as `pitch` computes it, for other tools: a Praat PitchTier in text form, one
// point per voiced frame at its centre, and the same CSV as `pitch`.
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/pitch_track.h"
#include "sound/praat_pitch.h"
#include "text/atomic_file.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "export FILE.wav [--pitchtier OUT.PitchTier] [--pitch-csv OUT.csv] [--method fast|freq]";

// An empty path means that output was not asked for; RunExport relies on this to choose what to
// write.
struct ExportOptions {
  std::string file, pitchtier, csv;
  PitchMethod method = PitchMethod::kFast;
};

// Returns the problem, so an empty result means success and o is filled. Options and the file may
// come in any order, and a repeated option keeps its last value.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ExportOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Null at the last argument, so an option with nothing after it is reported instead of reading
    // past the end.
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    if (a == "--pitchtier" || a == "--pitch-csv") {
      if (!value || value->empty()) return a + " takes an output file";
      (a == "--pitchtier" ? o.pitchtier : o.csv) = *value;
      // Steps over the value, which would otherwise be taken for the sound file on the next round.
      ++i;
    } else if (a == "--method") {
      if (!value || (*value != "fast" && *value != "freq")) return "--method takes fast or freq";
      o.method = *value == "freq" ? PitchMethod::kFrequency : PitchMethod::kFast;
      // Refuses unknown options and also a second file name, since o.file is already set by then.
      ++i;
    } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
      return "unexpected argument '" + a + "'";
    } else {
      o.file = a;
    }
  }
  if (o.file.empty()) return "no sound file given";
  if (o.pitchtier.empty() && o.csv.empty()) return "nothing to export: give --pitchtier or --pitch-csv";
  return std::nullopt;
}

int RunExport(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ExportOptions o;
  if (const auto problem = ParseOptions(args, o)) {
    err << "voxtrel-cli: " << *problem << "\nusage: voxtrel-cli " << kUsage << "\n";
    return kExitUsage;
  }
  int code = 0;
  // On failure the function sets code, which becomes the exit code.
  const std::optional<PitchTrack> track = ComputePitchTrack(o.file, o.method, err, code);
  if (!track) return code;
  if (!o.pitchtier.empty()) {
    // The tier runs from 0 to the sound's full length, not to the last voiced frame. The cast
    // keeps the fraction: 24000 samples at 16000 Hz end it at 1.5 s.
    const std::string text = PitchTierText(0.0, static_cast<double>(track->sample_count) / track->sample_rate,
                                           VoicedFramePoints(*track));
    if (!WriteFileAtomically(o.pitchtier, text).ok()) {
      err << "voxtrel-cli export: cannot write " << o.pitchtier << "\n";
      return kExitCantCreate;
    }
  }
  // The tier is already written at this point and stays in place if the CSV fails.
  if (!o.csv.empty() && !WriteFileAtomically(o.csv, PitchCsv(*track)).ok()) {
    err << "voxtrel-cli export: cannot write " << o.csv << "\n";
    return kExitCantCreate;
  }
  return kExitOk;
}

const CliRegistrar kExport({"export", kUsage,
                            "Writes the pitch track of FILE (as `pitch` computes it) as a Praat PitchTier in text form\n"
                            "(one point per voiced frame, at the frame centre, in Hz) and/or as the CSV that `pitch`\n"
                            "prints. Praat reads the tier with Read from file...\n",
                            RunExport});

}  // namespace
}  // namespace voxtrel::cli
