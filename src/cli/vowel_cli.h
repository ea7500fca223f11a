#pragma once
// Shared by the vowel-chart batch commands (vowel, vowel-chart, report): their exit codes, the refusal of
// rates above 16000 Hz, and the loading of a sound file with the view values a measurement needs.
//
// Exit codes follow sysexits: 64 a malformed command line, 65 an input file refused, 73 an output that
// cannot be written.

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "workspace/workspace.h"

#include "cli/cli_command.h"

namespace voxtrel::cli {


// The system's message and an English explanation on err; returns kExitRefused.
int VowelRefusal(std::ostream& err, const std::string& command, const std::string& message,
                 const std::string& explanation);


}  // namespace voxtrel::cli
