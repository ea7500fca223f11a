// voxtrel-cli tone-report X.bin, pitch-report X.pdt [--rate HZ], duration-report X.lgs: the text reports of
// the statistics files (<base>.txt, Pitch.txt, WvLength.txt) on stdout, UTF-8 unless --gbk, with the
// program's CRLF line ends. The .pdt file stores no sample rate: its periods are read at --rate, by
// default 11,025 Hz (the program's rate before a file is opened), and stderr says which rate was used.
#include <string>

#include "cli/cli_command.h"
#include "cli/stats_cli.h"
#include "stats/duration_stats.h"
#include "stats/pitch_data.h"
#include "stats/tone_stats.h"
#include "text/gbk.h"
#include "text/regular_file.h"

namespace voxtrel::cli {
namespace {

constexpr int32_t kDefaultPdtRate = 11025;
constexpr int32_t kMaxRate = 1'000'000;

const StatsCommand kToneReport{
    "tone-report", "tone-report X.bin [--gbk]",
    "The report of a tone-statistics group file: every group with its items (length and nine F0 values),\n"
    "the group means, five-degree or semitone values and standard deviations, as the program writes it\n"
    "to <base>.txt. UTF-8 on stdout; --gbk writes the file's GBK bytes.\n"};
const StatsCommand kPitchReport{
    "pitch-report", "pitch-report X.pdt [--rate HZ] [--gbk]",
    "The report of a pitch data file (Pitch.txt): per saved stretch its times, F0 in Hz and semitones\n"
    "above 64 Hz. The file stores periods in samples but no sample rate: --rate gives the rate they were\n"
    "measured at (default 11025 Hz); stderr names the rate used.\n"};
const StatsCommand kDurationReport{
    "duration-report", "duration-report X.lgs [--gbk]",
    "The report of a duration statistics file (WvLength.txt): per group its values in ms, the mean and\n"
    "the standard deviation.\n"};

// The file's bytes, or a refusal written to err.
std::optional<std::vector<uint8_t>> ReadInput(const StatsCommand& c, const std::string& path,
                                              const char* missing_message, std::ostream& err) {
  std::optional<std::vector<uint8_t>> bytes = ReadRegularFileBytes(path);
  if (!bytes) Refuse(c, missing_message, "cannot open '" + path + "'", err);
  return bytes;
}

// Runs in two stages that can each refuse: decoding the bytes, then building the report. Nothing
// reaches out until both have succeeded, so a refused file leaves stdout empty.
int RunToneReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kToneReport;
  const auto parsed = ParseStatsArgs(c, args, {}, {"--gbk"}, err);
  if (!parsed) return kExitUsage;
  const auto bytes = ReadInput(c, parsed->file, "无数据文件！", err);
  if (!bytes) return kExitRefused;
  const stats::BinRead bin = stats::ReadBin(*bytes);
  // An empty file member marks a failed decode, and problem then selects the explanation. The last
  // branch takes whatever is neither kCoords nor kLength, so a new BinProblem value would be
  // described as a bad table number until it gets its own branch.
  if (!bin.file) {
    return Refuse(c, stats::kDataFileBadMessage,
                  bin.problem == stats::BinProblem::kCoords ? "the coordinate byte is neither 0 nor 1"
                  : bin.problem == stats::BinProblem::kLength
                      ? "the file's size does not fit its group count"
                      : "a count, unit or pattern number lies outside its table",
                  err);
  }
  const stats::ReportResult report = stats::ToneReport(*bin.file);
  // A file that decodes well can still be refused for its content. With a lowest group mean of 120
  // Hz, five-degree values need a highest mean of at least 180 Hz.
  if (!report.refusal.empty()) {
    // The explanation is chosen by comparing the message text. Any refusal other than
    // kNarrowRangeMessage is explained as a file without groups.
    return Refuse(c, report.refusal,
                  report.refusal == stats::kNarrowRangeMessage
                      ? "the highest group mean is below 1.5 times the lowest; five-degree values need more range"
                      : "the file holds no groups",
                  err);
  }
  PrintReport(c, report.text, parsed->Has("--gbk"), out, err);
  return kExitOk;
}

int RunPitchReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kPitchReport;
  const auto parsed = ParseStatsArgs(c, args, {"--rate"}, {"--gbk"}, err);
  if (!parsed) return kExitUsage;
  int32_t rate = kDefaultPdtRate;
  if (parsed->Has("--rate")) {
    // Accepts 1 to 1,000,000. The rate is checked before the file is read, so a bad --rate is a
    // usage error even when the file is missing.
    const auto r = ParsePositive(parsed->options.at("--rate"), kMaxRate);
    if (!r) return UsageError(c, "--rate takes a sample rate in Hz", err);
    rate = *r;
  }
  const auto bytes = ReadInput(c, parsed->file, "无基频数据文件！", err);
  if (!bytes) return kExitRefused;
  const stats::PdtContents contents = stats::ReadPdt(*bytes);
  // The rate decides every F0 in the report: a period of 50 samples means 220.5 Hz at 11025 Hz but
  // 320 Hz at 16000 Hz. It is named on err, before the report, so stdout holds the report alone.
  err << "voxtrel-cli pitch-report: periods read at " << rate << " Hz"
      << (parsed->Has("--rate") ? "" : " (the default; --rate gives the rate they were measured at)") << "\n";
  PrintReport(c, stats::PitchReport(contents, rate), parsed->Has("--gbk"), out, err);
  // Unlike the other two reports, this one is printed before the refusal: the records read so far
  // stay on stdout, and the exit code still tells scripts that the file was not read to its end.
  if (contents.bad_record) {
    // records holds only the whole records, so the bad one is the next, counted from 1: after
    // three good records the message names record 4.
    return Refuse(c, stats::kPdtBadRecordMessage,
                  "record " + std::to_string(contents.records.size() + 1) +
                      " is not a whole record; the report ends before it",
                  err);
  }
  return kExitOk;
}

// Passed to DurationReport as its name converter. PrintReport expects UTF-8 throughout, so GBK
// names are converted first, and with --gbk the finished text is turned back as a whole.
std::string GbkNameToUtf8(const std::string& gbk) { return GbkToUtf8(gbk).text; }

int RunDurationReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kDurationReport;
  const auto parsed = ParseStatsArgs(c, args, {}, {"--gbk"}, err);
  if (!parsed) return kExitUsage;
  const auto bytes = ReadInput(c, parsed->file, "无此音长统计数据文件！", err);
  if (!bytes) return kExitRefused;
  const std::optional<stats::LgsFile> file = stats::ReadLgs(*bytes);
  // ReadLgs gives no cause, so the explanation lists all the conditions together.
  if (!file) {
    return Refuse(c, stats::kLgsBadMessage,
                  "the size does not fit the group count, or a group holds no values or more than 95", err);
  }
  PrintReport(c, stats::DurationReport(*file, GbkNameToUtf8).text, parsed->Has("--gbk"), out, err);
  return kExitOk;
}

// These objects are built during static initialization. They read the StatsCommand constants
// defined above in the same file, which are therefore ready first; keep that order.
const CliRegistrar kToneReportCommand({kToneReport.name, kToneReport.usage, kToneReport.help, RunToneReport});
const CliRegistrar kPitchReportCommand({kPitchReport.name, kPitchReport.usage, kPitchReport.help, RunPitchReport});
const CliRegistrar kDurationReportCommand({kDurationReport.name, kDurationReport.usage, kDurationReport.help, RunDurationReport});

}  // namespace
}  // namespace voxtrel::cli
