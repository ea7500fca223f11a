#pragma once
// Shared by the intonation batch commands: their exit codes (sysexits) and the system's message with an
// English explanation on stderr.

#include <ostream>
#include <string>

#include "cli/cli_command.h"

namespace voxtrel::cli {


inline int IntonationError(std::ostream& err, const std::string& command, const std::string& message,
                           const std::string& explanation, int code) {
  err << "voxtrel-cli " << command << ": " << message << "\n  (" << explanation << ")\n";
  return code;
}

}  // namespace voxtrel::cli
