#pragma once
// Sub-commands of voxtrel-cli. Each lives in its own file and registers itself with a static
// CliRegistrar, so adding one needs no edit elsewhere.
//
// Exit codes: kExitOk on success; kExitRefused when the input was refused (the program's own message is
// written to err); kExitUsage for a malformed command line.

#include <ostream>
#include <string>
#include <vector>

namespace voxtrel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitRefused = 2;

struct CliCommand {
  std::string name;
  std::string usage;  // one line, e.g. "info FILE"
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<CliCommand>& CliCommands();
void RegisterCliCommand(CliCommand command);

struct CliRegistrar {
  explicit CliRegistrar(CliCommand command) { RegisterCliCommand(std::move(command)); }
};

}  // namespace voxtrel::cli
