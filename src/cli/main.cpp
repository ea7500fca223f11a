// voxtrel-cli: the analyses of Voxtrel as a batch command.
//
// The commands that draw a picture need Qt; they live in voxtrel-cli-picture beside this program, which
// voxtrel-cli runs in its place (execv, no shell), so that the other commands start without loading Qt.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "cli/cli_command.h"
#include "cli/version.h"

namespace {

using namespace voxtrel::cli;

#ifdef VOXTREL_CLI_FORWARDS_PICTURES
// sysexits.h: a service the command needs is not there.
constexpr int kExitUnavailable = 69;
constexpr const char* kPictureProgram = "voxtrel-cli-picture";
// The commands of voxtrel-cli-picture (src/cli/*_qt.cpp), with their usage for the listing here.
struct PictureCommand {
  const char* name;
  const char* usage;
};
constexpr PictureCommand kPictureCommands[] = {
    {"spectrogram", "spectrogram FILE --from SECONDS --to SECONDS [--kind KIND] -o OUT.png"},
    {"tone-chart", "tone-chart X.bin -o OUT.png [--swap]"},
    {"vowel-chart", "vowel-chart FILE.vch -o OUT.png [--mean GROUP] [--lines]"},
    {"frame", "frame FILE --at S [-o OUT.png]"},
};
#endif

void PrintUsage(std::ostream& os) {
  os << "usage: voxtrel-cli COMMAND ARGS...   (voxtrel-cli COMMAND --help for a command's options)\n"
        "       voxtrel-cli --version\ncommands:\n";
  auto commands = CliCommands();
#ifdef VOXTREL_CLI_FORWARDS_PICTURES
  for (const PictureCommand& p : kPictureCommands) {
    commands.push_back({p.name, std::string(p.usage) + " (in " + kPictureProgram + ")", "", nullptr});
  }
#endif
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) os << "  voxtrel-cli " << c.usage << "\n";
  os << "  voxtrel-cli " << voxtrel::cli::kVersionOption << "\n";
}

#ifdef VOXTREL_CLI_FORWARDS_PICTURES
bool IsPictureCommand(const std::string& name) {
  return std::any_of(std::begin(kPictureCommands), std::end(kPictureCommands),
                     [&](const PictureCommand& p) { return name == p.name; });
}

// Runs the picture program found beside this one with the same arguments; returns only when it cannot.
int RunPictureProgram(char** argv) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::cerr << "voxtrel-cli: cannot find where voxtrel-cli lives: " << std::strerror(errno) << "\n";
    return kExitUnavailable;
  }
  self[n] = '\0';
  std::string path(self);
  path = path.substr(0, path.rfind('/') + 1) + kPictureProgram;
  argv[0] = const_cast<char*>(kPictureProgram);
  ::execv(path.c_str(), argv);
  std::cerr << "voxtrel-cli: " << argv[1] << " needs " << path << ", which cannot be run: " << std::strerror(errno)
            << "\n";
  return kExitUnavailable;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? kExitUsage : kExitOk;
  }
  if (args[0] == kVersionOption) return PrintVersion(std::cout);
#ifdef VOXTREL_CLI_FORWARDS_PICTURES
  if (IsPictureCommand(args[0])) return RunPictureProgram(argv);
#endif
  for (const auto& c : CliCommands()) {
    if (c.name != args[0]) continue;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      std::cout << "usage: voxtrel-cli " << c.usage << "\n" << c.help;
      return kExitOk;
    }
    try {
      return c.run(rest, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
      std::cerr << "voxtrel-cli: not enough memory for this file\n";
      return kExitRefused;
    } catch (const std::exception& e) {
      std::cerr << "voxtrel-cli: " << e.what() << "\n";
      return kExitRefused;
    }
  }
  std::cerr << "voxtrel-cli: unknown command '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return kExitUsage;
}
