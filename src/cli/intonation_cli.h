#pragma once
// Shared by the intonation batch commands: their exit codes (sysexits) and the system's message with an
// English explanation on stderr.

#include <ostream>
#include <string>

namespace voxtrel::cli {

inline constexpr int kIntonationExitUsage = 64;       // EX_USAGE: the command line is wrong
inline constexpr int kIntonationExitBadInput = 65;    // EX_DATAERR: the input file or its content is refused
inline constexpr int kIntonationExitCannotWrite = 73;  // EX_CANTCREAT: an output file cannot be written

inline int IntonationError(std::ostream& err, const std::string& command, const std::string& message,
                           const std::string& explanation, int code) {
  err << "voxtrel-cli " << command << ": " << message << "\n  (" << explanation << ")\n";
  return code;
}

}  // namespace voxtrel::cli
