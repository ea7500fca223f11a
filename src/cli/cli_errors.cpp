/*
 * Writes an error in one of two fixed shapes and hands back the exit code, so that a command can
 * report and return in one statement.
 */
#include "cli/cli_errors.h"

namespace voxtrel::cli {

int PrintUsage(std::ostream& err, std::string_view command, std::string_view usage, std::string_view why) {
  err << "voxtrel-cli " << command << ": " << why << "\nusage: voxtrel-cli " << usage << "\n";
  return kExitUsage;
}

int PrintRefusal(std::ostream& err, std::string_view command, std::string_view message,
                 std::string_view explanation, int code) {
  err << message << "\nvoxtrel-cli" << (command.empty() ? "" : " ") << command << ": " << explanation << "\n";
  return code;
}

}  // namespace voxtrel::cli
