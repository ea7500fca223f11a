// voxtrel-cli report X.fmt|X.vch|X.vls [--rate HZ] [--gbk]: the report the program writes for a formant file
// (Formant.txt), a vowel-chart file (VchDt.txt) or a vowel statistics file (VwlPoints.txt, with the group
// plot's relative values when the groups span enough), on stdout in UTF-8, or in the program's GBK with
// --gbk. A formant file does not keep its sampling rate, which its times need: --rate gives it.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "cli/cli_command.h"
#include "cli/cli_errors.h"
#include "cli/cli_frames.h"
#include "cli/vowel_cli.h"
#include "text/regular_file.h"
#include "vowel/chart_file.h"
#include "vowel/file_store.h"
#include "vowel/formant_file.h"
#include "vowel/vowel_messages.h"
#include "vowel/vowel_stats_file.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "report FILE.fmt --rate HZ | FILE.vch | FILE.vls [--gbk]";
constexpr const char* kHelp =
    "Writes the report of a vowel data file to stdout (UTF-8, CRLF line ends; --gbk: GBK as the program\n"
    "writes it):\n"
    "  .fmt  formant file -> Formant.txt; --rate HZ is the sampling rate the segments were saved at\n"
    "  .vch  vowel-chart file -> VchDt.txt\n"
    "  .vls  vowel statistics file -> VwlPoints.txt, with the relative Bark values of the group means\n";

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "report", kUsage, why);
}

// The lower-cased text after the last dot, so "A.VCH" gives "vch". A slash after that dot means
// the dot belongs to a directory name, as in "data.v1/notes", and the result is empty, which
// RunReport refuses.
std::string Extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string e = path.substr(dot + 1);
  // std::tolower is undefined for negative values other than EOF, so the lambda takes each byte as
  // unsigned char; path bytes above 127 would otherwise be a problem where char is signed.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

void Print(std::ostream& out, const std::string& report, bool gbk) {
  out << (gbk ? vowel::ReportBytes(report) : report);
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--rate"}, {"--gbk"}, error);
  if (!parsed) return Usage(err, error);
  const bool gbk = parsed->Has("--gbk");
  const std::string kind = Extension(parsed->file);
  if (kind != "fmt" && kind != "vch" && kind != "vls") return Usage(err, "the file must be a .fmt, .vch or .vls file");
  if (parsed->Has("--rate") && kind != "fmt") return Usage(err, "--rate goes with a .fmt file");
  const std::optional<std::string> bytes = ReadRegularFile(parsed->file, kLargestDataFileBytes).bytes;

  if (kind == "fmt") {
    if (!parsed->Has("--rate")) return Usage(err, "a .fmt file needs --rate HZ (the file does not keep its rate)");
    const std::string& text = parsed->options.at("--rate");
    char* end = nullptr;
    const long rate = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || rate < 1000 || rate > 200000) {
      return Usage(err, "--rate needs a sampling rate in Hz (1000 … 200000), not '" + text + "'");
    }
    if (!bytes) return VowelRefusal(err, "report", vowel::message::kNoFormantFile, "cannot read " + parsed->file);
    const vowel::FormantFile file = vowel::DecodeFormantFile(*bytes);
    Print(out, vowel::FormantReport(file, static_cast<int>(rate)), gbk);
    if (file.damaged) {
      return VowelRefusal(err, "report", vowel::message::kBadFormantFile,
                          "the file is damaged after segment " + std::to_string(file.records.size()) +
                              "; the report stops there");
    }
    return kExitOk;
  }

  if (kind == "vch") {
    if (!bytes) return VowelRefusal(err, "report", vowel::message::kNoChartFile, "cannot read " + parsed->file);
    const std::optional<vowel::ChartFileContents> file = vowel::DecodeChartFile(*bytes);
    if (!file) {
      return VowelRefusal(err, "report", vowel::message::kBadChartFile,
                          "the point count does not fit the file (negative, or more points than it holds)");
    }
    Print(out, vowel::ChartReport(*file), gbk);
    return kExitOk;
  }

  if (!bytes) return VowelRefusal(err, "report", vowel::message::kNoStatsFile, "cannot read " + parsed->file);
  const vowel::StatsDecode decoded = vowel::DecodeStatsFile(*bytes);
  if (decoded.error != nullptr) {
    return VowelRefusal(err, "report", decoded.error,
                        "the file is not a whole vowel statistics file (2 + 198 bytes per group, at most 30 "
                        "groups of 1 to 47 tokens)");
  }
  std::string report = vowel::StatsReport(decoded.file);
  const std::vector<vowel::GroupSummary> groups = vowel::SummariseGroups(decoded.file);
  const auto points = vowel::PlotGroups(groups);
  if (points) report += vowel::PlotReport(groups, *points);
  Print(out, report, gbk);
  if (!points) {
    err << vowel::message::kTooFewData
        << "\nvoxtrel-cli report: the group means span less than 2 Bark in F1 or F2; no relative values\n";
  }
  return kExitOk;
}

const CliRegistrar kReport({"report", kUsage, kHelp, RunReport});

}  // namespace
}  // namespace voxtrel::cli
