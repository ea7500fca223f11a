#pragma once
// Sub-commands of voxtrel-cli. Each lives in its own file and registers itself with a static
// CliRegistrar, so adding one needs no edit elsewhere.
//
// Exit codes (those of sysexits.h): kExitOk on success; kExitUsage for a malformed command line;
// kExitRefused when an input file cannot be read or is refused (the program's own message and an English
// explanation are written to err); kExitCantCreate when the output cannot be written.

#include <ostream>
#include <string>
#include <vector>

namespace voxtrel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitRefused = 65;
inline constexpr int kExitCantCreate = 73;

inline constexpr const char* kCliVersion = "voxtrel-cli 0.1";

struct CliCommand {
  std::string name;
  std::string usage;  // one line, e.g. "info FILE"
  std::string help;   // what the command prints and its options, for COMMAND --help
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

const std::vector<CliCommand>& CliCommands();
void RegisterCliCommand(CliCommand command);

struct CliRegistrar {
  explicit CliRegistrar(CliCommand command) { RegisterCliCommand(std::move(command)); }
};

}  // namespace voxtrel::cli
