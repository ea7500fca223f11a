#include "cli/vowel_cli.h"

#include <algorithm>

namespace voxtrel::cli {

int VowelRefusal(std::ostream& err, const std::string& command, const std::string& message,
                 const std::string& explanation) {
  err << message << "\nvoxtrel-cli " << command << ": " << explanation << "\n";
  return kVowelExitBadInput;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace voxtrel::cli
