/*
 * Gives the statistics commands one way to read arguments and to word their errors and reports.
 * Each helper takes the StatsCommand, so messages carry the right command name. Parsing helpers
 * return nothing on bad input, and the caller then picks the exit code.
 */
#include "cli/cli_errors.h"
#include "cli/stats_cli.h"

#include <charconv>

#include "text/gbk.h"

namespace voxtrel::cli {

int UsageError(const StatsCommand& c, const std::string& why, std::ostream& err) {
  return PrintUsage(err, c.name, c.usage, why);
}

int Refuse(const StatsCommand& c, const std::string& message, const std::string& explanation, std::ostream& err,
           int code) {
  err << "voxtrel-cli " << c.name << ": " << message;
  if (!explanation.empty()) err << " (" << explanation << ")";
  err << "\n";
  return code;
}

std::optional<FrameArgs> ParseStatsArgs(const StatsCommand& c, const std::vector<std::string>& raw,
                                        const std::vector<std::string>& valued,
                                        const std::vector<std::string>& flags, std::ostream& err) {
  std::vector<std::string> args;
  // Only a token that is exactly -o is renamed; -oOUT.png passes through unchanged.
  for (const std::string& a : raw) args.push_back(a == "-o" ? "--output" : a);
  std::string error;
  std::optional<FrameArgs> parsed = ParseFrameArgs(args, valued, flags, error);
  if (!parsed) UsageError(c, error, err);
  return parsed;
}

std::optional<int32_t> ParsePositive(const std::string& text, int32_t max) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be digits: "12x" stops before end, empty text and "+5" fail to parse, and
  // a number beyond int32_t sets ec.
  if (ec != std::errc() || ptr != end || v <= 0 || v > max) return std::nullopt;
  return v;
}

void PrintReport(const StatsCommand& c, const std::string& utf8, bool gbk, std::ostream& out, std::ostream& err) {
  if (!gbk) {
    out << utf8;
    return;
  }
  const GbkResult converted = Utf8ToGbk(utf8);
  out << converted.text;
  // The note goes to err, so the report's bytes on out stay unmixed.
  if (converted.replaced > 0) {
    err << "voxtrel-cli " << c.name << ": " << converted.replaced
        << " character(s) have no GBK form and were written as '?'\n";
  }
}

}  // namespace voxtrel::cli
