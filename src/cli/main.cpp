// voxtrel-cli: the analyses of Voxtrel as a batch command.
#include <algorithm>
#include <exception>
#include <iostream>

#include "cli/cli_command.h"
#include "cli/version.h"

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

namespace {
void PrintUsage(std::ostream& os) {
  os << "usage: voxtrel-cli COMMAND ARGS...\ncommands:\n";
  auto commands = voxtrel::cli::CliCommands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) os << "  voxtrel-cli " << c.usage << "\n";
  os << "  voxtrel-cli " << voxtrel::cli::kVersionOption << "\n";
}
}  // namespace

int main(int argc, char** argv) {
  using namespace voxtrel::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? kExitUsage : kExitOk;
  }
  if (args[0] == kVersionOption) return PrintVersion(std::cout);
  for (const auto& c : CliCommands()) {
    if (c.name != args[0]) continue;
    try {
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    } catch (const std::exception& e) {
      std::cerr << "voxtrel-cli: " << e.what() << "\n";
      return kExitRefused;
    }
  }
  std::cerr << "voxtrel-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return kExitUsage;
}
