/*
 * Prints the version and the data directory on two lines; without VOXTREL_VERSION from the build,
 * the version reads "unknown".
 */
#include "cli/version.h"

#include "cli/cli_command.h"
#include "text/data_directory.h"

#ifndef VOXTREL_VERSION
#define VOXTREL_VERSION "unknown"
#endif

namespace voxtrel::cli {

int PrintVersion(std::ostream& out) {
  out << "voxtrel-cli " << VOXTREL_VERSION << "\n"
      << "data directory: " << FindDataDirectory() << "\n";
  return kExitOk;
}

}  // namespace voxtrel::cli
