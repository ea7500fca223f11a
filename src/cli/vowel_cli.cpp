/*
 * Routes refusals of the vowel batch commands through PrintRefusal and hands its result back as
 * the exit code.
 */
#include "cli/cli_errors.h"
#include "cli/vowel_cli.h"

#include <algorithm>

namespace voxtrel::cli {

int VowelRefusal(std::ostream& err, const std::string& command, const std::string& message,
                 const std::string& explanation) {
  return PrintRefusal(err, command, message, explanation);
}

}  // namespace voxtrel::cli
