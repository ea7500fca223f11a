#pragma once
// Shared by the statistics commands (tone, tone-report, tone-chart, pitch-report, duration-report): their
// exit codes, reading the data file, printing a report in UTF-8 or GBK, and the form of their errors: the
// program's own message followed by an English explanation, on stderr.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_frames.h"

#include "cli/cli_command.h"

namespace voxtrel::cli {

struct StatsCommand {
  const char* name;
  const char* usage;  // after "voxtrel-cli "
  const char* help;   // what it does, printed by voxtrel-cli COMMAND --help
};

int UsageError(const StatsCommand& c, const std::string& why, std::ostream& err);
// "voxtrel-cli NAME: MESSAGE (EXPLANATION)"; returns `code`.
int Refuse(const StatsCommand& c, const std::string& message, const std::string& explanation, std::ostream& err,
           int code = kExitRefused);

// Parses the arguments (the file and --name VALUE options, -o meaning --output). Nothing, with the usage
// error written, when they are malformed.
std::optional<FrameArgs> ParseStatsArgs(const StatsCommand& c, const std::vector<std::string>& args,
                                        const std::vector<std::string>& valued,
                                        const std::vector<std::string>& flags, std::ostream& err);
// A whole positive number no larger than `max`.
std::optional<int32_t> ParsePositive(const std::string& text, int32_t max);

// Writes a UTF-8 report to out, as GBK when asked. Characters without a GBK form become '?' and are
// counted in a note on err.
void PrintReport(const StatsCommand& c, const std::string& utf8, bool gbk, std::ostream& out, std::ostream& err);

}  // namespace voxtrel::cli
