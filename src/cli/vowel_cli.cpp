#include "cli/vowel_cli.h"

#include <algorithm>

namespace voxtrel::cli {

int VowelRefusal(std::ostream& err, const std::string& command, const std::string& message,
                 const std::string& explanation) {
  err << message << "\nvoxtrel-cli " << command << ": " << explanation << "\n";
  return kExitRefused;
}

}  // namespace voxtrel::cli
