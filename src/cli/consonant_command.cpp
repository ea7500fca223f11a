// voxtrel-cli consonant FILE --from S --to S [-o OUT.con]: the gravity–dispersion series of the consonant
// segment (one point per 10 ms, the last frame left out as the plot leaves it out), as CSV; -o saves the
// points as a .con file.
// voxtrel-cli consonant-report X.con [--gbk]: the Cons.txt text of a saved file (UTF-8 unless --gbk).
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/frame_cli.h"
#include "frame/consonant.h"

namespace voxtrel::cli {
namespace {

const StatsCommand kConsonant{"consonant", "consonant FILE --from S --to S [-o OUT.con]",
                              "Critical-band gravity and dispersion (in band numbers) of every 10-ms frame of the\n"
                              "segment, which must last more than 0.03 s and less than 0.5 s; sounds of 16000 to\n"
                              "22050 Hz only. Prints CSV time_s,gravity,dispersion; -o saves a .con file.\n"};
const StatsCommand kReport{"consonant-report", "consonant-report X.con [--gbk]",
                           "Prints the Cons.txt report of a saved .con file (its first 200 frames), in UTF-8 or\n"
                           "with --gbk in GBK, CRLF line ends as the program writes it.\n"};

// Checks run from cheap to costly: arguments, file, rate, segment, and only then the series.
// ParseStatsArgs, OpenFrameSound and SampleOption write their own errors, so their failures just
// return a code here.
int RunConsonant(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto a = ParseStatsArgs(kConsonant, args, {"--from", "--to", "--output"}, {}, err);
  if (!a) return kExitUsage;
  // false skips the pitch curve, which nothing in this command reads.
  const auto s = OpenFrameSound(kConsonant, a->file, false, err);
  if (!s) return kExitRefused;
  if (!frame::ConsonantRateAllowed(s->rate)) {
    return Refuse(kConsonant, frame::kConsonantRateMessage,
                  "the sound is at " + std::to_string(s->rate) + " Hz; 16000 to 22050 Hz are needed", err);
  }
  const auto from = SampleOption(kConsonant, *a, "--from", *s, err);
  if (!from) return kExitUsage;
  const auto to = SampleOption(kConsonant, *a, "--to", *s, err);
  if (!to) return kExitUsage;
  // Comes back empty when the segment's length is out of bounds; the series below needs a valid
  // one.
  const auto segment = frame::ConsonantSegment({*from, *to}, {0, 0}, s->rate);
  if (!segment) {
    return Refuse(kConsonant, frame::kConsonantUndefinedMessage, "the segment must last more than 0.03 s and less than 0.5 s",
                  err);
  }
  const auto points = frame::ConsonantSeries(s->signal, s->rate, *segment);
  // Saving comes before any printing, so when the file cannot be written no CSV appears on out.
  if (a->Has("--output") && !frame::SaveConsonantFile(a->options.at("--output"), points)) {
    return Refuse(kConsonant, frame::kConsonantCannotCreate, "cannot write " + a->options.at("--output"), err,
                  kExitCantCreate);
  }
  std::string text = "time_s,gravity,dispersion\n";
  char row[80];
  for (size_t m = 0; m < points.size(); ++m) {
    // The step is a whole number of samples, so rate / 100 is meant as an integer division. At
    // 16000 Hz it is 160: with start 16000 and m = 3, t is 16480 / 16000 = 1.03 s. At 22050 Hz it
    // is 220, not 220.5, so row 10 lies 2200 samples on, at 0.0998 s, and prints as 0.100.
    const double t = (segment->start + static_cast<double>(m) * (s->rate / 100)) / s->rate;
    std::snprintf(row, sizeof row, "%.3f,%.2f,%.2f\n", t, points[m].gravity, points[m].dispersion);
    text += row;
  }
  out << text;
  return kExitOk;
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto a = ParseStatsArgs(kReport, args, {}, {"--gbk"}, err);
  if (!a) return kExitUsage;
  const auto points = frame::LoadConsonantFile(a->file);
  // One message covers both a missing file and a damaged one, since the loader returns just an
  // empty optional.
  if (!points) return Refuse(kReport, frame::kConsonantNoFile, a->file + " is missing or not a whole .con file", err);
  PrintReport(kReport, frame::ConsonantReport(*points), a->Has("--gbk"), out, err);
  return kExitOk;
}

// The registrars read kConsonant and kReport while they are constructed, so they stay below them:
// objects at namespace scope in one source file are initialised in order of definition.
const CliRegistrar kConsonantCommand({kConsonant.name, kConsonant.usage, kConsonant.help, RunConsonant});
const CliRegistrar kReportCommand({kReport.name, kReport.usage, kReport.help, RunReport});

}  // namespace
}  // namespace voxtrel::cli
