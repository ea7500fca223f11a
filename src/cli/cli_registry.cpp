/*
 * Keeps the commands in a function-local vector, created on first use, so static registrars can
 * run in any order.
 */
#include "cli/cli_command.h"

namespace voxtrel::cli {

namespace {
std::vector<CliCommand>& Registry() {
  static std::vector<CliCommand> commands;
  return commands;
}
}  // namespace

const std::vector<CliCommand>& CliCommands() { return Registry(); }
void RegisterCliCommand(CliCommand command) { Registry().push_back(std::move(command)); }

}  // namespace voxtrel::cli
