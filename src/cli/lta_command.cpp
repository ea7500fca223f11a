// voxtrel-cli lta FILE [--from S --to S] [-o OUT.lta]: the long-term average spectrum of the stretch (the
// whole sound by default) as CSV "hz,db", one row per bin; with -o also saved as an .lta file.
// voxtrel-cli lta-compare A.lta B.lta: the zero-mean difference A − B as the comparison shows it: its RMS,
// its largest value and where.
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/frame_cli.h"
#include "frame/lta.h"

namespace voxtrel::cli {
namespace {

const StatsCommand kLta{"lta", "lta FILE [--from S --to S] [-o OUT.lta]",
                        "The long-term average spectrum (5-ms sine-windowed frames every 2.5 ms) of the stretch\n"
                        "from --from to --to (default: the whole sound), which must last at least 12 s.\n"
                        "Prints CSV hz,db (bin k at k*SampleRate/512 Hz); -o saves it as an .lta file.\n"};
const StatsCommand kCompare{"lta-compare", "lta-compare A.lta B.lta",
                            "Compares two .lta files of one sample rate as the LTA window does: the difference\n"
                            "A - B made zero-mean; prints CSV rms_db,largest_db,at_hz.\n"};

int RunLta(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto a = ParseStatsArgs(kLta, args, {"--from", "--to", "--output"}, {}, err);
  if (!a) return kExitUsage;
  const auto s = OpenFrameSound(kLta, a->file, false, err);
  if (!s) return kExitRefused;
  // Without options the stretch runs from sample 0 to the sample count. Each option replaces one
  // end with a sample index, so either can be given alone.
  int32_t from = 0, to = static_cast<int32_t>(s->signal.size());
  if (a->Has("--from")) {
    const auto v = SampleOption(kLta, *a, "--from", *s, err);
    if (!v) return kExitUsage;
    from = *v;
  }
  if (a->Has("--to")) {
    const auto v = SampleOption(kLta, *a, "--to", *s, err);
    if (!v) return kExitUsage;
    to = *v;
  }
  // Checked once both ends are settled, so the default stretch is covered too: a whole sound that
  // is too short is refused even without --from and --to.
  if (!frame::LtaSelectionAllowed(from, to, s->rate)) {
    return Refuse(kLta, frame::kLtaSelectionMessage, "the stretch must last at least 12 seconds", err);
  }
  frame::LtaFile file;
  file.values = frame::ComputeLta(s->signal, s->rate, from, to);
  file.sample_rate = s->rate;
  // Saving comes before any printing, so a failed save leaves no CSV in out and ends with
  // kExitCantCreate.
  if (a->Has("--output") && !frame::SaveLtaFile(a->options.at("--output"), file)) {
    return Refuse(kLta, frame::kLtaCannotCreate, "cannot write " + a->options.at("--output"), err,
                  kExitCantCreate);
  }
  std::string text = "hz,db\n";
  char row[64];
  for (int k = 0; k < frame::kLtaBins; ++k) {
    // The values count half decibels, so 61 prints as 30.50. At 16000 Hz the bins lie 31.25 Hz
    // apart, and bin 10 prints as 312.5.
    std::snprintf(row, sizeof row, "%.1f,%.2f\n", static_cast<double>(k) * s->rate / 512.0, 0.5 * file.values[k]);
    text += row;
  }
  out << text;
  return kExitOk;
}

int RunCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return UsageError(kCompare, "two .lta files are needed", err);
  const auto a = frame::LoadLtaFile(args[0]);
  if (!a) return Refuse(kCompare, frame::kLtaNoFile, args[0] + " is missing or not a whole .lta file", err);
  const auto b = frame::LoadLtaFile(args[1]);
  if (!b) return Refuse(kCompare, frame::kLtaNoFile, args[1] + " is missing or not a whole .lta file", err);
  // Values are compared bin by bin, and a bin's frequency depends on the rate: bin 10 is 312.5 Hz
  // at 16000 Hz but 156.25 Hz at 8000 Hz. Unequal rates would set unlike frequencies against each
  // other.
  if (a->sample_rate != b->sample_rate) {
    return Refuse(kCompare, frame::kLtaRateMismatch,
                  "sample rates " + std::to_string(a->sample_rate) + " and " + std::to_string(b->sample_rate) + " Hz",
                  err);
  }
  // A goes first because the difference is A - B. One rate serves both files, as they were just
  // found equal.
  const frame::LtaComparison c = frame::CompareLta(a->values, b->values, a->sample_rate);
  char row[96];
  std::snprintf(row, sizeof row, "rms_db,largest_db,at_hz\n%.2f,%.1f,%d\n", c.rms_db, c.largest_db, c.largest_hz);
  out << row;
  return kExitOk;
}

// Registration happens while static objects are constructed, before main looks a command up. These
// objects must stay below kLta and kCompare, whose fields they read, since statics in one source
// file are initialized in order.
const CliRegistrar kLtaCommand({kLta.name, kLta.usage, kLta.help, RunLta});
const CliRegistrar kCompareCommand({kCompare.name, kCompare.usage, kCompare.help, RunCompare});

}  // namespace
}  // namespace voxtrel::cli
